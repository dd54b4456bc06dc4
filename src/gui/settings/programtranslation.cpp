#include "gui/settings/programtranslation.h"

#include "core/settings/settingskeys.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ProgramTranslation::ProgramTranslation(QCoreApplication &app)
    : m_app(app)
{
    use(SettingsKeys::language.value());
}

ProgramTranslation::~ProgramTranslation()
{
    m_app.removeTranslator(&m_qt);
    m_app.removeTranslator(&m_program);
}

void ProgramTranslation::use(const QString &language)
{
    const QLocale locale = chosenLocale(language);
    if (locale.language() == m_locale.language())
        return;
    m_locale = locale;
    m_app.removeTranslator(&m_qt);
    m_app.removeTranslator(&m_program);
    // English is the language of the source texts: nothing to load.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return;
    // Qt's texts follow only where the program's own are translated: no
    // buttons in one language beside texts in another.
    if (!m_program.load(locale, QStringLiteral("quillmar"), QStringLiteral("_"),
                        QStringLiteral(":/i18n")))
        return;
    m_app.installTranslator(&m_program);
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_app.installTranslator(&m_qt);
}

QLocale ProgramTranslation::chosenLocale(const QString &language)
{
    if (language == QLatin1String("en"))
        return QLocale(QLocale::English);
    if (language == QLatin1String("de"))
        return QLocale(QLocale::German);
    return QLocale::system();
}
