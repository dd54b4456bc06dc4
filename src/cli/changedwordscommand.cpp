#include "cli/changedwordscommand.h"

#include "cli/console.h"
#include "cli/datafileset.h"
#include "cli/historycells.h"
#include "core/history/participantwords.h"
#include "core/history/storyoriginals.h"

namespace {

const QString responseField = QStringLiteral("response");

} // namespace

ChangedWordsCommand::ChangedWordsCommand()
    : DataFileCommand(QStringLiteral("changed-words"),
                      QStringLiteral("Lists the stories whose participant's words differ from "
                                     "their original."))
{}

ExitStatus ChangedWordsCommand::process(const QCommandLineParser &, DataFileSet &files)
{
    files.reportFailures();
    Console::printLine(QStringLiteral("file\tsubject\ttrialcode\toccurrence\toriginal\tnow"));
    const ParticipantWords words;
    bool anyChanged = false;
    for (const DataFileSet::Outcome &outcome : files.outcomes()) {
        ChangeJournal *journal = files.journalOf(outcome);
        if (!journal)
            continue;
        const StoryOriginals originals(*journal);
        for (const SubjectKey &key : outcome.subjectKeys) {
            const SubjectFile &record = files.subjects()[key];
            const QList<StoryKey> stories = record.storyKeys();
            for (int i = 0; i < stories.size(); ++i) {
                const auto original = originals.response(stories.at(i));
                if (!original)
                    continue;
                const QString before = words.of(*original);
                const QString now = words.of(record.value(i, responseField));
                if (before == now)
                    continue;
                anyChanged = true;
                Console::printLine(HistoryCells::line(
                    {outcome.path, stories.at(i).subject, stories.at(i).trialcode,
                     QString::number(stories.at(i).occurrence), before, now}));
            }
        }
    }
    return anyChanged ? ExitStatus::Warnings : ExitStatus::Success;
}
