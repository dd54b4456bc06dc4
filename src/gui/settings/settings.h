#pragma once

#include "core/coding/settingssnapshot.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include <memory>

class QLineEdit;

namespace Ui {
class Settings;
}

// The dialog in which the scorer edits every user setting. It loads the values
// when it is built and stores them when the scorer presses OK; Cancel and
// closing store nothing. A change of the codes, their colours and names or the
// scoring rule is announced by codesChanged() so that an open response is
// highlighted and checked with shownCodes() at once. Names, colours and the rule
// are stored only once the scorer changes them.
class Settings : public QDialog
{
    Q_OBJECT

public:
    explicit Settings(QWidget *parent = nullptr);
    ~Settings() override;

    // The settings of the store with the codes, their colours and group
    // names, the scoring rule and the word count as the dialog shows them.
    SettingsSnapshot shownCodes() const;
    // Stores the values shown, then closes the dialog.
    void accept() override;

signals:
    void codesChanged();

private:
    QLineEdit *legalCodesEdit(int group) const;
    QString storedLegalCodes(int group) const;
    QColor storedCodeColor(int group) const;
    void applyLegalCodes(int group, const QString &codes);
    void applyCodeColor(int group, const QColor &color);
    void loadSentenceRules(SentenceRule stored);
    void loadWordCountMethods(WordCountMethod stored);
    void pickCodeColor(int group);
    void codesEdited();
    void showCodesInSeveralGroups();
    void showSlowPatterns();
    // Every key that OK stores, with the value it stores; an invalid value
    // removes the key.
    QHash<QString, QVariant> changes() const;
    // The part of them that the open response shows at once.
    QHash<QString, QVariant> codeChanges() const;

    std::unique_ptr<Ui::Settings> ui;
    // Per group, the colour shown.
    QList<QColor> m_codeColors;
    // The groups whose name the scorer edited.
    QSet<int> m_namedGroups;
    bool m_sentenceRuleChosen = false;
    bool m_wordCountMethodChosen = false;
};
