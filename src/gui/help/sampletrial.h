#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class QWidget;

// The scorer's try of the sample data: a fresh copy in a folder of its own,
// so that the sample built into the program is never changed. The copy is
// neither a recent file nor part of the session, and is removed when the
// program ends.
class SampleTrial
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // The boxes open over window; codesApplied runs when the settings took
    // the sample's codes.
    SampleTrial(QWidget *window, std::function<void()> codesApplied);
    ~SampleTrial();

    // A fresh copy to open, after the offer of the sample's codes; none when
    // a copy is among the loaded files or no copy could be made, which a box
    // says.
    QStringList freshCopy(const QStringList &loaded);
    bool isCopy(const QString &path) const;

private:
    void offerCodes();

    QWidget *m_window;
    std::function<void()> m_codesApplied;
    // The copy made last.
    std::unique_ptr<QTemporaryDir> m_folder;
};
