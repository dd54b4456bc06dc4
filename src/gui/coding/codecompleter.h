#pragma once

#include <QObject>
#include <QString>

class CodeScheme;
class QCompleter;
class QModelIndex;
class QStandardItemModel;
class ResponseEdit;

// Offers the legal codes while the scorer types one into a response: typing
// the text the code syntax puts before a code opens a list of the codes in
// their group colours, narrowed with every letter; Enter or Tab inserts the
// chosen one, Esc closes the list. Without legal codes, or for a syntax with
// no literal text before the code, nothing pops up.
class CodeCompleter : public QObject
{
    Q_OBJECT

public:
    explicit CodeCompleter(ResponseEdit *editor);

    void setScheme(const CodeScheme &scheme);
    QCompleter *completer() const { return m_completer; }

private:
    void followTyping();
    void insertCompletion(const QModelIndex &index);
    // The letters and digits typed after the code start, up to the cursor;
    // false when the cursor is not in a code being typed.
    bool typedCode(QString &typed) const;

    ResponseEdit *m_editor;
    QCompleter *m_completer;
    QStandardItemModel *m_codes;
    QString m_codeStart;
};
