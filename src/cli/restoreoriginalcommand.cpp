/*
 * Finds one story by subject, trialcode and occurrence in a single data file, looks up its
 * original response in the file's journal and applies that as an edit of origin Restore. The
 * option checks settle what process() builds on: one operand, both names given and an occurrence
 * of at least 1. Each later step needs the one before it, so the first that fails prints its
 * message and ends the run before the edit is applied; a failed save is the exception, as it shows
 * only afterwards.
 */
#include "cli/restoreoriginalcommand.h"

#include "cli/datafileset.h"
#include "core/data/edit.h"
#include "core/data/savestatus.h"
#include "core/history/changejournal.h"
#include "core/history/storyoriginals.h"
#include "core/settings/fieldnames.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QCommandLineOption subjectOption(QStringLiteral("subject"),
                                       QStringLiteral("The subject of the story."),
                                       QStringLiteral("S"));
const QCommandLineOption trialcodeOption(QStringLiteral("trialcode"),
                                         QStringLiteral("The trialcode of the story."),
                                         QStringLiteral("T"));
const QCommandLineOption
    occurrenceOption(QStringLiteral("occurrence"),
                     QStringLiteral("Which story of the subject with that trialcode (default: 1)."),
                     QStringLiteral("N"), QStringLiteral("1"));

int occurrenceOf(const QCommandLineParser &parser)
{
    // Text that is no number becomes 0, which optionsProblem() refuses together with a typed 0 or
    // -2 by its one check for values below 1. Without the option the default "1" is parsed.
    bool number = false;
    const int occurrence = parser.value(occurrenceOption).toInt(&number);
    return number ? occurrence : 0;
}

} // namespace

RestoreOriginalCommand::RestoreOriginalCommand()
    : DataFileCommand(QStringLiteral("restore-original"),
                      QStringLiteral("Sets a story's response back to its original."))
{}

void RestoreOriginalCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(subjectOption);
    parser.addOption(trialcodeOption);
    parser.addOption(occurrenceOption);
}

QString RestoreOriginalCommand::optionsProblem(const QCommandLineParser &parser) const
{
    // process() takes the first outcome alone, so a second file would be ignored without a word.
    if (operands(parser).size() != 1)
        return QStringLiteral("give exactly one data file");
    // The check is for the option being set, not for its value: an empty subject or trialcode
    // passes and is looked up as it is.
    if (!parser.isSet(subjectOption))
        return QStringLiteral("no subject given (--subject S)");
    if (!parser.isSet(trialcodeOption))
        return QStringLiteral("no trialcode given (--trialcode T)");
    if (occurrenceOf(parser) < 1)
        return QStringLiteral("the occurrence must be a number from 1 (--occurrence N)");
    return {};
}

ExitStatus RestoreOriginalCommand::process(const QCommandLineParser &parser, DataFileSet &files)
{
    files.reportFailures();
    const DataFileSet::Outcome &outcome = files.outcomes().first();
    // The load failure is already covered by reportFailures(), so no second message is printed.
    if (!outcome.isLoaded())
        return ExitStatus::InvalidInput;
    const StoryKey story{parser.value(subjectOption), parser.value(trialcodeOption),
                         occurrenceOf(parser)};
    // Subjects are keyed by the file's name without its folder: for data/a.txt the key holds
    // a.txt.
    const SubjectKey key{story.subject, QFileInfo(outcome.path).fileName()};
    const SubjectHandle subject = files.document().handleOf(key);
    const SubjectFile *record = files.document().find(subject);
    // An unknown subject and a subject without that story both end as -1 and share one message.
    const int index = record ? record->storyOf(story) : -1;
    if (index < 0) {
        printError(QStringLiteral("%1 has no story %2 of subject %3 with trialcode %4")
                       .arg(outcome.path)
                       .arg(story.occurrence)
                       .arg(story.subject, story.trialcode));
        return ExitStatus::InvalidInput;
    }
    ChangeJournal *journal = files.journalOf(outcome);
    const auto original = journal ? StoryOriginals(*journal).response(story) : std::nullopt;
    // Asked after the lookup and before the test for a missing original, so that an unreadable
    // journal is not mistaken for one that records no original.
    if (journal && !journal->readFailure().isEmpty()) {
        printError(QStringLiteral("%1: the history cannot be read: %2")
                       .arg(outcome.path, journal->readFailure()));
        return ExitStatus::InvalidInput;
    }
    if (!original) {
        printError(
            QStringLiteral("no original of that story is recorded for %1").arg(outcome.path));
        return ExitStatus::InvalidInput;
    }
    files.document().apply(
        Edit::setValue(subject, index, FieldNames::response, *original, ChangeOrigin::Restore));
    // Looked up after the edit has been applied: a restored response that did not reach the file
    // must not end as Success.
    const QString failure = files.saveStatus().lastFailure(record->filePath);
    if (!failure.isEmpty()) {
        printError(QStringLiteral("%1 could not be saved: %2").arg(outcome.path, failure));
        return ExitStatus::InvalidInput;
    }
    return ExitStatus::Success;
}
