#pragma once

#include <QLocale>
#include <QTranslator>

class QCoreApplication;

// The program's texts, and Qt's own (the standard buttons), in the language
// the settings ask for: the system's unless the scorer chose one. Installed
// for as long as the object lives; every window hears of a change of language
// (QEvent::LanguageChange) and shows its texts anew.
class ProgramTranslation
{
public:
    explicit ProgramTranslation(QCoreApplication &app);
    ~ProgramTranslation();

    // The texts of language ("system", "en", "de") from now on.
    void use(const QString &language);

    ProgramTranslation(const ProgramTranslation &) = delete;
    ProgramTranslation &operator=(const ProgramTranslation &) = delete;

    // English for "en", German for "de", else the system's language.
    static QLocale chosenLocale(const QString &language);

private:
    QCoreApplication &m_app;
    QLocale m_locale = QLocale(QLocale::English);
    QTranslator m_program;
    QTranslator m_qt;
};
