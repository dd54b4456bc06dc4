#pragma once

// Helpers shared by the main window tests: a fresh settings store and a shown
// main window in a temporary folder, data files dropped onto its subject
// list, and the modal boxes it opens answered with keys.

#include "core/settings/appsettings.h"
#include "gui/coding/responseedit.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/subjects/dataview.h"
#include "subjectlisttesting.h"
#include "support/messageboxanswerer.h"

#include <QApplication>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>

namespace CodingWindowTesting {

using SubjectListTesting::readFile;
using SubjectListTesting::row;
using SubjectListTesting::table;

inline const QStringList header = SubjectListTesting::header;
inline const QStringList withNote = header + QStringList{QStringLiteral("note")};
inline const QStringList withNoteAndScored = withNote + QStringList{QStringLiteral("scored")};

// The rows with one more cell each, empty unless given.
inline QList<QStringList> extended(QList<QStringList> rows, const QMap<int, QString> &cells = {})
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i].append(cells.value(i));
    return rows;
}

// The rows with the response of row index replaced.
inline QList<QStringList> withResponse(QList<QStringList> rows, int index, const QString &response)
{
    rows[index][SubjectListTesting::header.indexOf(QStringLiteral("response"))] = response;
    return rows;
}

using ::BoxAnswerer;

// A main window over a settings store that holds only the given values (none
// by default) when the window is built, shown and active.
class Session
{
public:
    explicit Session(const QMap<QString, QVariant> &settings = {})
        : m_settings(m_dir.filePath(QStringLiteral("settings.ini")))
        , m_seeded(seed(settings))
    {
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    MainWindow &window() { return m_window; }

    template<typename T>
    T *widget(const char *objectName) const
    {
        return m_window.findChild<T *>(QLatin1String(objectName));
    }

    DataView *dataView() const { return widget<DataView>("dataView"); }
    QListWidget *storyList() const { return widget<QListWidget>("listWidget"); }
    ResponseEdit *responseEdit() const { return widget<ResponseEdit>("responseEdit"); }
    ResponseEdit *noteEdit() const { return widget<ResponseEdit>("noteEdit"); }

    QString dataFile(const QString &name, const QList<QStringList> &rows,
                     const QStringList &names = header) const
    {
        return SubjectListTesting::writeFile(m_dir.filePath(name), table(names, rows));
    }

    void drop(const QStringList &paths)
    {
        QMimeData data;
        data.setUrls(SubjectListTesting::fileUrls(paths));
        SubjectListTesting::drop(dataView()->viewport(), &data);
    }

    // Clicks the subject's row as the scorer does.
    void clickSubject(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = dataView()->visualRect(dataView()->model()->index(row, 0));
        QTest::mouseClick(dataView()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    void clickStory(int row)
    {
        const QRect rect = storyList()->visualItemRect(storyList()->item(row));
        QTest::mouseClick(storyList()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    QStringList storyLabels() const
    {
        QStringList labels;
        for (int row = 0; row < storyList()->count(); ++row)
            labels.append(storyList()->item(row)->text());
        return labels;
    }

    QString currentStoryLabel() const
    {
        const QListWidgetItem *item = storyList()->currentItem();
        return item ? item->text() : QString();
    }

    // Types at the end of the editor's text, one key after the other.
    static void typeAtEnd(ResponseEdit *editor, const QString &text)
    {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
    }

private:
    static bool seed(const QMap<QString, QVariant> &settings)
    {
        for (auto value = settings.cbegin(); value != settings.cend(); ++value)
            appSettings()->setValue(value.key(), value.value());
        return true;
    }

    QTemporaryDir m_dir;
    AppSettings m_settings;
    [[maybe_unused]] bool m_seeded;
    MainWindow m_window;
};

} // namespace CodingWindowTesting
