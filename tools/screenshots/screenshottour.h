#pragma once

#include <QDir>
#include <QStringList>

class DataView;
class MainWindow;
class QPixmap;
class QWidget;

// Walks through the program as a scorer does on a first day, on real windows,
// and saves a picture of every view the user's guide shows: the empty window,
// files dragged over it and dropped, a subject being coded, the scored prompt,
// the export page and each settings tab.
class ScreenshotTour
{
public:
    ScreenshotTour(MainWindow &window, const QStringList &dataFiles, const QDir &outputDir);

    // Whether every step went as planned and every picture was saved.
    bool run();

private:
    bool showStartWindow();
    bool dragAndDropFiles();
    bool codeStory();
    bool leaveSubject();
    bool showExportPage();
    bool showSettings();

    bool activateWindow();
    bool clickSubject(const QString &subjectId, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    bool save(const QPixmap &picture, const QString &name);
    bool saveWidget(QWidget *widget, const QString &name);
    // The screen's pixels where the main window is, with whatever is over it.
    bool saveScreenOverWindow(const QString &name);

    template<typename T>
    T *child(const char *objectName) const;
    DataView *dataView() const;

    MainWindow &m_window;
    QStringList m_dataFiles;
    QDir m_outputDir;
};
