#pragma once

#include <QLocale>
#include <QTranslator>

class QCoreApplication;

// The program's texts, and Qt's own (the standard buttons), in the language
// the settings ask for: the system's unless the scorer chose one. Installed
// for as long as the object lives.
class ProgramTranslation
{
public:
    explicit ProgramTranslation(QCoreApplication &app);
    ~ProgramTranslation();

    ProgramTranslation(const ProgramTranslation &) = delete;
    ProgramTranslation &operator=(const ProgramTranslation &) = delete;

    // English for "en", German for "de", else the system's language.
    static QLocale chosenLocale(const QString &language);

private:
    QCoreApplication &m_app;
    QTranslator m_program;
    QTranslator m_qt;
};
