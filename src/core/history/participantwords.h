#pragma once

#include <QString>
#include <QStringList>

// A story's participant words: its response with every code of the settings
// removed and white space collapsed. What the participant wrote, which a
// scorer is meant to code and never change.
class ParticipantWords
{
public:
    // Reads the code patterns of the settings as they are now.
    ParticipantWords();

    QString of(const QString &response) const;

    // Whether changing a response from before to after leaves its participant
    // words alone. A token that is a code, or the beginning of one as it is
    // typed character by character, counts as a code.
    bool editKeepsWords(const QString &before, const QString &after) const;

private:
    bool isCodeBeginning(const QString &text) const;
    QStringList wordsWhileTyping(const QString &response) const;

    QStringList m_patterns;
};
