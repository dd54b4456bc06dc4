#pragma once

#include "core/coding/wordcountmethod.h"

#include <QList>
#include <QString>
#include <QStringView>

// Counts the words of a response for the scores, as the method says: the
// reader's count follows Unicode's word boundaries, taking a piece with a
// letter or a digit for a word ("don't", "O'Brien's", "3,000", "3.5" one
// each, a hyphen between two words), and single letters joined by full
// stops ("e.g.", "z.B.") for one word, since Qt's boundaries split them; a
// Chinese or Japanese ideograph is a word on its own. Codes are no words:
// the caller blanks them out first, so positions stay as they are.
class WordCounter
{
public:
    explicit WordCounter(WordCountMethod method);

    int count(QStringView text) const;

    // text with each span [start, start + length) replaced by blanks.
    struct Span
    {
        int start = 0;
        int length = 0;
    };
    static QString blankedOut(const QString &text, const QList<Span> &spans);

private:
    int readerCount(QStringView text) const;
    int letterRunCount(QStringView text) const;

    WordCountMethod m_method;
};
