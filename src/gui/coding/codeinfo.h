#pragma once

#include "core/coding/codefinding.h"
#include "core/coding/storylabels.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>

class CodeScheme;
class PatternSearcher;
class SubjectFile;

// What the Info box says of the codes: the counts of the shown subject's
// other stories, kept between keystrokes, and the lines about the codes.
class CodeInfo
{
    // Its texts are the main window's own.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // Per code of the scheme, its count in the listed stories other than the
    // shown one. A story whose matching runs out of time leaves the other
    // stories uncounted.
    void countOtherStories(const CodeScheme &scheme, const SubjectFile *subject,
                           const QList<StoryLabels::Label> &stories, int shownStory,
                           const std::shared_ptr<PatternSearcher> &searcher);
    // The counts of the subject, given those of the shown story.
    QList<int> inSubject(const QList<int> &inStory) const;
    // The Info box's lines; storyStopped when the shown story's matching ran
    // out of time.
    QStringList lines(const CodeScheme &scheme, const QList<CodeFinding> &findings,
                      bool storyStopped) const;

private:
    QList<int> m_otherStories;
    // Why the other stories are not counted; empty when they are.
    QString m_otherStoriesStopped;
};
