#pragma once

#include <QChar>
#include <QStringView>

// Counts the words of a text in one pass, exactly as often as the pattern
// \b(\S+)\b matches when its search resumes one character after each match
// start: once for each word boundary inside or at the start of a run of
// non-blank characters that has a later word boundary in the same run. So
// "a-b" counts 3 (at "a", "-" and "b"), ".." counts 0, "x." counts 1.
// Characters are UTF-16 units, word characters letters, digits, marks and
// "_", as for the pattern.
//
// A scanner can also be fed one unit at a time, for a text that is never
// built as a whole (one with its codes left out, say).
class WordScanner
{
public:
    enum class Kind
    {
        Word,
        Blank,
        Other,
    };

    static int count(QStringView text);

    // What a UTF-16 unit is to the word pattern; a surrogate is neither word
    // nor blank.
    static Kind kindOf(char16_t unit)
    {
        if (unit < 128) {
            if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                (unit >= u'0' && unit <= u'9') || unit == u'_')
                return Kind::Word;
            return unit == u' ' || (unit >= u'\t' && unit <= u'\r') ? Kind::Blank : Kind::Other;
        }
        const QChar c(unit);
        if (c.isLetterOrNumber() || c.isMark())
            return Kind::Word;
        return c.isSpace() ? Kind::Blank : Kind::Other;
    }

    void add(Kind kind)
    {
        const bool isWord = kind == Kind::Word;
        if (kind == Kind::Blank) {
            endRun();
        } else {
            if (isWord != m_previousIsWord)
                ++m_boundariesInRun;
            m_inRun = true;
        }
        m_previousIsWord = isWord;
    }

    // The words of what was added so far.
    int words() const { return m_words + runWords(); }

private:
    // Within a run of non-blanks, every boundary but the last one starts a
    // match, and the last one ends the longest of them; a run with one
    // boundary or none holds no match. The end of a run is a boundary when
    // its last unit is a word unit, since a blank or the end of the text
    // follows.
    int runWords() const
    {
        return m_inRun ? qMax(0, m_boundariesInRun + (m_previousIsWord ? 1 : 0) - 1) : 0;
    }
    void endRun()
    {
        m_words += runWords();
        m_inRun = false;
        m_boundariesInRun = 0;
    }

    int m_words = 0;
    int m_boundariesInRun = 0;
    bool m_previousIsWord = false;
    bool m_inRun = false;
};
