/*
 * Builds a folder of consensus data files from one scorer's files, putting a chosen or edited
 * response into each story where the two scorers disagree. The constructor folds the report's
 * disagreements into one entry per story, and take() and edit() then set the choice of an entry by
 * its index. write() asks refusal() about the folder, lets makeCopy() prepare each file in a
 * temporary folder, and touches the target only when every copy is in memory. A description from
 * aboutText(), with counts of the choices and the files written, goes last. Failures come back as
 * a message in error, and refusal() shares its list of output names with what write() produces.
 */
#include "core/agreement/consensuscopy.h"

#include "core/agreement/agreementprovenance.h"
#include "core/data/datafile.h"
#include "core/data/filesetloader.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace {

using StoryPairKey = std::pair<QString, QString>;

// The line feeds keep neighbouring parts apart: without one, trialcode "s1" at occurrence 12 and
// "s11" at occurrence 2 would both give "s112" and be taken for one story.
StoryPairKey keyOf(const AgreementReport::StoryPlace &place)
{
    return {place.fileName + QLatin1Char('\n') + place.subjectId,
            place.trialcode + QLatin1Char('\n') + QString::number(place.occurrence)};
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The result points into the map and holds only while the map is left unchanged. It is null when
// no subject has the id.
SubjectFile *subjectNamed(SubjectMap &subjects, const QString &subjectId)
{
    for (SubjectFile &subject : subjects) {
        if (subject.subjectId == subjectId)
            return &subject;
    }
    return nullptr;
}

} // namespace

const QString ConsensusCopy::aboutFileName = QStringLiteral("consensus-about.txt");

QString ConsensusCopy::Story::chosenResponse() const
{
    switch (choice) {
    case Choice::A:
        return responseA;
    case Choice::B:
        return responseB;
    case Choice::Edited:
        return editedResponse;
    }
    // Reached only if choice holds none of the values above; scorer A's response then stands in.
    return responseA;
}

// Stories keep the order in which their first disagreement appears, and each starts with the base
// side, so without any later choice the copies equal that scorer's files.
ConsensusCopy::ConsensusCopy(const AgreementReport &report, Choice base)
    : m_base(base)
    , m_files(report.comparedFiles)
    , m_dataFiles(report.dataFiles)
{
    // Only the figures that the description needs are kept from the report, not its disagreements.
    m_compared.dataFiles = report.dataFiles;
    m_compared.dataFilesOfA = report.dataFilesOfA;
    m_compared.subjectsCompared = report.subjectsCompared;
    m_compared.storiesCompared = report.storiesCompared;
    QHash<StoryPairKey, int> storyOf;
    for (const AgreementReport::Disagreement &d : report.disagreements) {
        const StoryPairKey key = keyOf(d.story);
        auto found = storyOf.constFind(key);
        if (found == storyOf.cend()) {
            // The index is taken before the append, when the size is still the position the new
            // story will get.
            found = storyOf.insert(key, int(m_stories.size()));
            m_stories.append({d.story,
                              d.storyIndexA,
                              d.storyIndexB,
                              d.responseA,
                              d.responseB,
                              {},
                              {},
                              base,
                              {}});
        }
        // Entry i is the story of disagreement i in the report: disagreements in stories X, X, Y
        // give 0, 0, 1 and two stories.
        m_storyOfDisagreement << *found;
        // Taken after the append, which may move the list's elements.
        Story &story = m_stories[*found];
        story.differingCodes << d.code;
        story.differingGroups << d.group;
    }
}

// The index must be one of m_stories; it is not checked here. An edited response stays stored,
// unused while a scorer's side is chosen.
void ConsensusCopy::take(int story, Choice side)
{
    m_stories[story].choice = side;
}

// The choice alone marks the story as edited, so an empty response counts as an edit too.
void ConsensusCopy::edit(int story, const QString &response)
{
    m_stories[story].choice = Choice::Edited;
    m_stories[story].editedResponse = response;
}

// Returns an empty string when the folder can be used, otherwise the reason for the user. It only
// looks and changes nothing; a folder that does not exist yet is accepted, since write() makes it.
QString ConsensusCopy::refusal(const QString &folder) const
{
    const QFileInfo target(folder);
    if (target.exists() && !target.isDir())
        return tr("%1 is no folder.").arg(shown(folder));
    // Empty for a folder that does not exist. The loop tests for that, as a data file whose own
    // folder is gone also gives an empty path and would seem to match.
    const QString canonicalFolder = target.canonicalFilePath();
    QSet<QString> dataFiles;
    for (const QString &file : m_dataFiles) {
        const QFileInfo info(file);
        if (!canonicalFolder.isEmpty() &&
            QFileInfo(info.absolutePath()).canonicalFilePath() == canonicalFolder)
            return tr("%1 holds data files of scorer A or B. Choose a folder of its own for the "
                      "consensus copy.")
                .arg(shown(folder));
        dataFiles.insert(info.canonicalFilePath());
    }
    const QDir dir(folder);
    // The names write() puts into the folder; another output there needs its entry here to be
    // checked.
    QStringList outputs{aboutFileName};
    for (const AgreementReport::ComparedFile &file : m_files) {
        if (file.fileName == aboutFileName)
            return tr("A compared data file is named %1, as the consensus copy's description "
                      "is. Rename the data file first.")
                .arg(aboutFileName);
        outputs << file.fileName;
    }
    for (const QString &fileName : std::as_const(outputs)) {
        const QFileInfo output(dir.filePath(fileName));
        // Writing through a link would change the file it leads to, outside the chosen folder.
        if (output.isSymLink() || dataFiles.contains(output.canonicalFilePath()))
            return tr("%1 is a link or one of the compared data files. Choose a folder of its "
                      "own for the consensus copy.")
                .arg(shown(output.filePath()));
    }
    return QString();
}

// On success error is left empty. Each file is replaced as a whole, but the set is not: if one
// fails, those before it are already in place.
bool ConsensusCopy::write(const QString &folder, QString &error) const
{
    error = refusal(folder);
    if (!error.isEmpty())
        return false;
    if (!QDir().mkpath(folder)) {
        error = tr("Cannot make the folder %1.").arg(shown(folder));
        return false;
    }
    // The copies are made and saved away from the target, through the same
    // save as every edit, so that each keeps its encoding and line ends.
    QTemporaryDir staging;
    if (!staging.isValid()) {
        error = tr("Cannot make a temporary folder: %1").arg(staging.errorString());
        return false;
    }
    QList<std::pair<QString, QByteArray>> copies;
    for (const AgreementReport::ComparedFile &file : m_files) {
        QByteArray bytes;
        if (!makeCopy(file, staging.path(), bytes, error))
            return false;
        copies.append({QDir(folder).filePath(file.fileName), bytes});
    }
    // The text is made before its own entry is appended, so it lists the data files and not
    // itself.
    copies.append({QDir(folder).filePath(aboutFileName), aboutText(copies)});
    for (const auto &[path, bytes] : std::as_const(copies)) {
        QSaveFile output(path);
        const bool written = output.open(QIODevice::WriteOnly) &&
                             output.write(bytes) == bytes.size() && output.flush() &&
                             output.commit();
        if (!written) {
            error = tr("Cannot write %1: %2").arg(shown(path), output.errorString());
            return false;
        }
    }
    return true;
}

// Works on the base side's file only and sets bytes only on success. A file with no changed story
// is never saved again, so its copy has the original's bytes.
bool ConsensusCopy::makeCopy(const AgreementReport::ComparedFile &file,
                             const QString &stagingFolder, QByteArray &bytes, QString &error) const
{
    const bool fromB = m_base == Choice::B;
    const QString source = fromB ? file.filePathB : file.filePathA;
    QFile original(source);
    if (!original.open(QIODevice::ReadOnly)) {
        error = tr("Cannot read %1: %2").arg(shown(source), original.errorString());
        return false;
    }
    const QString stagedPath = QDir(stagingFolder).filePath(file.fileName);
    QFile staged(stagedPath);
    if (!staged.open(QIODevice::WriteOnly) || staged.write(original.readAll()) < 0 ||
        !staged.flush()) {
        error = tr("Cannot make the copy of %1: %2").arg(shown(source), staged.errorString());
        return false;
    }
    // Closed before the loader and the later save use the same path.
    staged.close();

    SubjectMap subjects;
    const FileSetLoader::Outcome loaded = FileSetLoader(subjects).load(stagedPath);
    if (!loaded.isLoaded()) {
        error = tr("Cannot read %1 again: %2").arg(shown(source), loaded.reason);
        return false;
    }
    QList<SubjectFile *> changed;
    for (const Story &story : m_stories) {
        // The base file already holds these responses; an edited story is always written.
        const Choice baseChoice = fromB ? Choice::B : Choice::A;
        if (story.place.fileName != file.fileName || story.choice == baseChoice)
            continue;
        SubjectFile *subject = subjectNamed(subjects, story.place.subjectId);
        // The same story can stand at a different index in each scorer's file, so the index must
        // come from the side being copied.
        const int index = fromB ? story.storyIndexB : story.storyIndexA;
        // The file may have changed since the comparison; a story elsewhere
        // must not receive the response.
        if (!subject || index >= subject->storyCount() ||
            subject->value(index, FieldNames::trialcode) != story.place.trialcode) {
            error = tr("%1 changed since the comparison. Compare the scorers again.")
                        .arg(shown(source));
            return false;
        }
        subject->storyForWrite(index)[subject->fieldIndex(FieldNames::response)] =
            story.chosenResponse();
        // Each subject is listed once, so two changed stories of one subject lead to a single save
        // after both responses are set.
        if (!changed.contains(subject))
            changed << subject;
    }
    for (SubjectFile *subject : std::as_const(changed)) {
        QString failure;
        if (!subject->dataFile->save(subject->subjectId, subject->header, subject->rows,
                                     &failure)) {
            error = tr("Cannot make the consensus copy of %1: %2").arg(shown(source), failure);
            return false;
        }
    }
    // Read back only after all subjects are saved, so the bytes include every change.
    QFile result(stagedPath);
    if (!result.open(QIODevice::ReadOnly)) {
        error = tr("Cannot read the copy of %1: %2").arg(shown(source), result.errorString());
        return false;
    }
    bytes = result.readAll();
    return true;
}

QByteArray ConsensusCopy::aboutText(const QList<std::pair<QString, QByteArray>> &copies) const
{
    const QString side = m_base == Choice::B ? QStringLiteral("B") : QStringLiteral("A");
    ExportProvenance provenance = AgreementProvenance::of(
        m_compared, QStringLiteral("consensus copy, starting from scorer %1's files").arg(side),
        QDateTime::currentDateTimeUtc());
    // Counts the choices as they stand, untouched stories under the base side. With base A and
    // five stories, one taken from B and one edited, the lines read 3, 1 and 1.
    const auto storiesWith = [this](Choice choice) {
        return QString::number(
            std::count_if(m_stories.cbegin(), m_stories.cend(),
                          [choice](const Story &s) { return s.choice == choice; }));
    };
    provenance.add(QStringLiteral("Disagreeing stories"), QString::number(m_stories.size()));
    provenance.add(QStringLiteral("Stories with scorer A's response"), storiesWith(Choice::A));
    provenance.add(QStringLiteral("Stories with scorer B's response"), storiesWith(Choice::B));
    provenance.add(QStringLiteral("Stories with an edited response"), storiesWith(Choice::Edited));
    for (const auto &[path, bytes] : copies)
        provenance.addWrittenFile(QFileInfo(path).fileName(), bytes);
    const QString lineEnd = QStringLiteral("\r\n");
    return (provenance.title() + lineEnd + lineEnd + provenance.lines().join(lineEnd) + lineEnd)
        .toUtf8();
}
