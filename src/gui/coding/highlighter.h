#pragma once

#include <QString>
#include <QSyntaxHighlighter>

class QRegExp;
class QTextEdit;

// Colours the annotation codes of a response, each code group in its own
// colour, and marks the text of the subject search in yellow. The code
// settings are read afresh for every block, so rehighlight() after a settings
// change shows the new codes, syntax and colours.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextEdit *editor);

    // The text of the subject search; marked wherever it matches, without case.
    QString searchText;

protected:
    void highlightBlock(const QString &text) override;

private:
    void formatMatches(const QString &text, const QRegExp &pattern, const QTextCharFormat &format);
};
