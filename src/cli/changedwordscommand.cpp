/*
 * Takes each story that has a recorded original, reduces the original and the present response to
 * the participant's words, and prints a tab-separated row where the two differ. Files are walked
 * in the order of their outcomes, and a row goes out as soon as it is found, so a run that ends in
 * a failure may already have printed some. What happens along the way is gathered in three flags,
 * from which the exit status is drawn after the last file.
 */
#include "cli/changedwordscommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "cli/historycells.h"
#include "core/coding/participantwords.h"
#include "core/data/matchdeadline.h"
#include "core/history/changejournal.h"
#include "core/history/storyoriginals.h"
#include "core/settings/fieldnames.h"

ChangedWordsCommand::ChangedWordsCommand()
    : DataFileCommand(QStringLiteral("changed-words"),
                      QStringLiteral("Lists the stories whose participant's words differ from "
                                     "their original."))
{}

ExitStatus ChangedWordsCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    files.reportFailures();
    Console::printLine(QStringLiteral("file\tsubject\ttrialcode\toccurrence\toriginal\tnow"));
    const ParticipantWords words(settings());
    // One for the command, so a search given up on holds up no later story.
    const auto searcher = std::make_shared<PatternSearcher>();
    bool anyChanged = false;
    bool anyStopped = false;
    bool allRead = true;
    for (const DataFileSet::Outcome &outcome : files.outcomes()) {
        ChangeJournal *journal = files.journalOf(outcome);
        // Null for a file that was not loaded or has no subject. The first kind has already been
        // named by reportFailures().
        if (!journal)
            continue;
        const StoryOriginals originals(*journal);
        // Stories without their originals would read as unchanged.
        if (!journal->readFailure().isEmpty()) {
            printError(QStringLiteral("%1: the history cannot be read: %2")
                           .arg(outcome.path, journal->readFailure()));
            allRead = false;
            continue;
        }
        for (const SubjectKey &key : outcome.subjectKeys) {
            const SubjectFile &record = files.subjects()[key];
            const QList<StoryKey> stories = record.storyKeys();
            // The index i serves the key list and the record alike: stories.at(i) and
            // record.value(i, ...) must mean the same story.
            for (int i = 0; i < stories.size(); ++i) {
                const auto original = originals.response(stories.at(i));
                if (!original)
                    continue;
                const QString now = record.value(i, FieldNames::response);
                if (*original == now)
                    continue;
                // One deadline covers both texts, so a story gets the limit once, not once for
                // each text.
                const MatchDeadline deadline(MatchDeadline::commandLimit(), searcher);
                const std::optional<QString> wordsBefore = words.of(*original, deadline);
                // The second search is skipped when the first was given up, so an empty wordsNow
                // stands for either of them.
                const std::optional<QString> wordsNow =
                    wordsBefore ? words.of(now, deadline) : std::nullopt;
                if (!wordsNow) {
                    // A story left out would read as unchanged.
                    Console::printError(
                        QStringLiteral("%1: subject %2, %3 (%4): matching the codes took longer "
                                       "than %5 s; its words were not compared")
                            .arg(outcome.path, stories.at(i).subject, stories.at(i).trialcode)
                            .arg(stories.at(i).occurrence)
                            .arg(MatchDeadline::limitSeconds(deadline.limitMs())));
                    anyStopped = true;
                    continue;
                }
                // Responses that differ only in their codes end here, with equal words.
                if (*wordsBefore == *wordsNow)
                    continue;
                anyChanged = true;
                Console::printLine(HistoryCells::line(
                    {outcome.path, stories.at(i).subject, stories.at(i).trialcode,
                     QString::number(stories.at(i).occurrence), *wordsBefore, *wordsNow}));
            }
        }
    }
    // An incomplete comparison outweighs what was found: with one changed story and one given up,
    // the changed row is printed but the status is InvalidInput, not Warnings.
    if (anyStopped || !allRead)
        return ExitStatus::InvalidInput;
    return anyChanged ? ExitStatus::Warnings : ExitStatus::Success;
}
