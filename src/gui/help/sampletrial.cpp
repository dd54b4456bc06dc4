/*
 * Makes the temporary copy of the sample and holds its folder, whose lifetime decides how long the
 * files exist. A call of freshCopy() first refuses while an earlier copy is loaded, then copies,
 * then takes over the folder, and only then offers the codes.
 */
#include "gui/help/sampletrial.h"

#include "core/settings/appconstants.h"
#include "core/settings/appsettings.h"
#include "gui/help/sampledata.h"

#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

SampleTrial::SampleTrial(QWidget *window, std::function<void()> codesApplied)
    : m_window(window)
    , m_codesApplied(std::move(codesApplied))
{}

// Defined here, where QTemporaryDir is complete, as the header only declares it. Destroying it
// removes the folder.
SampleTrial::~SampleTrial() = default;

QStringList SampleTrial::freshCopy(const QStringList &loaded)
{
    if (std::any_of(loaded.cbegin(), loaded.cend(),
                    [this](const QString &path) { return isCopy(path); })) {
        QMessageBox::information(m_window, AppConstants::programName,
                                 tr("The sample data is loaded already."));
        return {};
    }
    // Held locally until the copying has worked, so that a failure leaves m_folder and isCopy() as
    // they were.
    auto folder = std::make_unique<QTemporaryDir>();
    const QStringList copies =
        folder->isValid() ? SampleData::copyTo(folder->path()) : QStringList();
    if (copies.isEmpty()) {
        QMessageBox::warning(m_window, AppConstants::programName,
                             tr("The sample data could not be copied into a temporary folder."));
        return {};
    }
    // This deletes the former folder with its files, hence the check of the loaded paths above.
    m_folder = std::move(folder);
    offerCodes();
    return copies;
}

bool SampleTrial::isCopy(const QString &path) const
{
    // The slash keeps a sibling out: with the folder /tmp/ab, /tmp/abc/x.dat is no copy.
    return m_folder && path.startsWith(m_folder->path() + QLatin1Char('/'));
}

// Without codes of the scorer's own the sample's are set at once; codes of the
// scorer's own are replaced only when the scorer says so.
void SampleTrial::offerCodes()
{
    QSettings *store = appSettings();
    if (!SampleData::codesDifferIn(*store))
        return;
    if (SampleData::hasCodes(*store) &&
        QMessageBox::question(
            m_window, AppConstants::programName,
            tr("The sample data is coded with the codes %1.\n\nUse these codes, their colours "
               "and group names in your settings? Your own codes are replaced.")
                .arg(SampleData::codeList())) != QMessageBox::Yes)
        return;
    SampleData::applyCodesTo(*store);
    m_codesApplied();
}
