#pragma once

// Answers the message boxes a test makes the program open, while alive: one
// polling loop, which keeps the boxes' texts, titles and default buttons in
// the order they opened, and two ways of answering them.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

class MessageBoxAnswerer
{
public:
    QStringList texts;
    QStringList titles;
    QList<QMessageBox::StandardButton> defaultButtons;

protected:
    explicit MessageBoxAnswerer(std::function<void(QMessageBox *)> answer)
        : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenBox(); });
        m_timer.start(10);
    }

private:
    void answerOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        titles.append(box->windowTitle());
        defaultButtons.append(box->defaultButton() ? box->standardButton(box->defaultButton())
                                                   : QMessageBox::NoButton);
        m_answer(box);
    }

    std::function<void(QMessageBox *)> m_answer;
    QTimer m_timer;
};

// With the given keys in order, and with Escape once the keys are used up.
class BoxAnswerer : public MessageBoxAnswerer
{
public:
    explicit BoxAnswerer(QList<Qt::Key> keys = {})
        : MessageBoxAnswerer([this](QMessageBox *box) {
            QTest::keyClick(box, m_keys.isEmpty() ? Qt::Key_Escape : m_keys.takeFirst());
        })
        , m_keys(std::move(keys))
    {}

private:
    QList<Qt::Key> m_keys;
};

// With the given buttons in order, every box after them with the last one; a
// box without that button is rejected.
class ModalBoxAnswerer : public MessageBoxAnswerer
{
public:
    explicit ModalBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : ModalBoxAnswerer(QList<QMessageBox::StandardButton>{answer})
    {}

    explicit ModalBoxAnswerer(QList<QMessageBox::StandardButton> answers)
        : MessageBoxAnswerer([this](QMessageBox *box) {
            const QMessageBox::StandardButton answer =
                m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
            if (QAbstractButton *button = box->button(answer))
                button->click();
            else
                box->reject();
        })
        , m_answers(std::move(answers))
    {}

private:
    QList<QMessageBox::StandardButton> m_answers;
};
