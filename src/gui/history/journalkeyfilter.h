#pragma once

#include <QList>
#include <QObject>

class CodingSession;
class ResponseEdit;

// Watches the editors for what the journal must know. An Undo or Redo key in
// an editor steps through the journal, as the Edit menu does; a key that
// moves the cursor, or a click, ends the typing burst that the journal
// records as one change.
class JournalKeyFilter : public QObject
{
    Q_OBJECT

public:
    // Watches the editors and their viewports; watch() adds other widgets
    // whose clicks end the burst.
    JournalKeyFilter(CodingSession *session, const QList<ResponseEdit *> &editors, QObject *parent);

    void watch(QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CodingSession *m_session;
    QList<ResponseEdit *> m_editors;
};
