#pragma once

#include <QDialog>

#include <memory>

class QColor;
class QLineEdit;

namespace Ui {
class Settings;
}

// The dialog in which the scorer edits every user setting. It loads the values
// when it is built and stores them all when it is destroyed, however it was
// closed. Code groups, their names and the scoring rule are stored the moment
// they change, each change announced by codesChanged() so that an open
// response is highlighted and checked anew at once. Names and the rule are
// stored only once the scorer changes them.
class Settings : public QDialog
{
    Q_OBJECT

public:
    explicit Settings(QWidget *parent = nullptr);
    ~Settings() override;

signals:
    void codesChanged();

private slots:
    // Connected by object name when the form is built.
    void on_codeColor0_clicked() { pickCodeColor(0); }
    void on_codeColor1_clicked() { pickCodeColor(1); }
    void on_codeColor2_clicked() { pickCodeColor(2); }
    void on_codeColor3_clicked() { pickCodeColor(3); }
    void on_codeColor4_clicked() { pickCodeColor(4); }
    void on_codeColor5_clicked() { pickCodeColor(5); }
    void on_codeColor6_clicked() { pickCodeColor(6); }
    void on_codeColor7_clicked() { pickCodeColor(7); }
    void on_legalCodes0_textEdited(const QString &codes) { storeEditedCodes(0, codes); }
    void on_legalCodes1_textEdited(const QString &codes) { storeEditedCodes(1, codes); }
    void on_legalCodes2_textEdited(const QString &codes) { storeEditedCodes(2, codes); }
    void on_legalCodes3_textEdited(const QString &codes) { storeEditedCodes(3, codes); }
    void on_legalCodes4_textEdited(const QString &codes) { storeEditedCodes(4, codes); }
    void on_legalCodes5_textEdited(const QString &codes) { storeEditedCodes(5, codes); }
    void on_legalCodes6_textEdited(const QString &codes) { storeEditedCodes(6, codes); }
    void on_legalCodes7_textEdited(const QString &codes) { storeEditedCodes(7, codes); }

private:
    int groupCount() const;
    QLineEdit *legalCodesEdit(int group) const;
    QString storedLegalCodes(int group) const;
    QColor storedCodeColor(int group) const;
    void applyLegalCodes(int group, const QString &codes);
    void applyCodeColor(int group, const QColor &color);
    void storeGroupName(int group, const QString &name);
    void loadSentenceRules();
    void storeSentenceRule(int index);
    void loadWordCountMethods();
    void storeWordCountMethod(int index);
    void pickCodeColor(int group);
    void storeEditedCodes(int group, const QString &codes);
    void showCodesInSeveralGroups();
    void showSlowPatterns();
    void storeValues();

    std::unique_ptr<Ui::Settings> ui;
};
