#pragma once

#include "core/coding/codescheme.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;

// Every legal code of the code scheme under its group's name, in the group's
// colour, with its count in the shown story and in the shown subject. A click
// on a code, or Alt+1 ... Alt+9 for the first nine, asks for it to be inserted.
class CodesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CodesPanel(QWidget *parent = nullptr);

    // Builds the rows anew; the counts start at zero.
    void setScheme(const CodeScheme &scheme);
    // One count per code of the scheme, in its order.
    void setCounts(const QList<int> &inStory, const QList<int> &inSubject);

signals:
    // The code in the code syntax, as it is to be typed.
    void codeChosen(const QString &text);

protected:
    // The title; the rest comes anew with the next scheme.
    void changeEvent(QEvent *event) override;

private:
    void clearRows();
    void addGroupHeader(const QString &name, const QString &color);
    void addCodeRow(int index, const LegalCode &code, const QString &color);

    QGridLayout *m_grid = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_emptyNote = nullptr;
    QList<QToolButton *> m_buttons;
    QList<QLabel *> m_storyCounts;
    QList<QLabel *> m_subjectCounts;
    QList<QWidget *> m_rowWidgets;
};
