/*
 * Matches the stories of two scorers in three steps, from file to subject to story, and collects
 * at each step what one side lacks. Files go first, because the subject step skips subjects of
 * files that are not shared; only subjects on both sides get to the story step. A gap is thus
 * listed once, at its highest level: the stories of a missing subject do not show up as unmatched
 * stories too.
 */
#include "core/agreement/storypairing.h"

#include "core/agreement/scoringset.h"
#include "core/data/subjectfile.h"
#include "core/settings/fieldnames.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <utility>

namespace {

using Scorer = AgreementReport::Scorer;
using StoryPlace = AgreementReport::StoryPlace;
using Unmatched = AgreementReport::Unmatched;

// In the subject list's order.
using SubjectsInOrder = QMap<SubjectKey, std::pair<const SubjectFile *, const SubjectFile *>>;

QString fileNameOf(const SubjectFile &subject)
{
    return QFileInfo(subject.filePath).fileName();
}

SubjectsInOrder subjectsOfBoth(const ScoringSet &a, const ScoringSet &b)
{
    // operator[] makes an entry with two null pointers for a new key, so a subject that one side
    // lacks keeps null there. The pointers lead to the sets' own entries.
    SubjectsInOrder subjects;
    for (auto it = a.subjects().cbegin(); it != a.subjects().cend(); ++it)
        subjects[it.key()].first = &it.value();
    for (auto it = b.subjects().cbegin(); it != b.subjects().cend(); ++it)
        subjects[it.key()].second = &it.value();
    return subjects;
}

QList<StoryPlace> storyPlaces(const SubjectFile &subject)
{
    const QString fileName = fileNameOf(subject);
    QMap<QString, int> seen;
    QList<StoryPlace> places;
    // The trialcode cells alone are decoded, so no story's whole row stays
    // decoded beside the file's bytes.
    const int trialcodeColumn = subject.fieldIndex(FieldNames::trialcode);
    for (const qsizetype row : subject.storyRows()) {
        const QString trialcode = subject.rows.cell(row, trialcodeColumn);
        // The occurrence is the number of earlier stories of the subject with the same trialcode:
        // trialcodes 1, 2, 1 give occurrences 0, 0, 1.
        places.append({fileName, subject.subjectId, trialcode, seen[trialcode]++});
    }
    return places;
}

Unmatched unmatchedSubject(Scorer scorer, const SubjectFile &subject)
{
    // A whole subject stands for no single story, hence the empty trialcode and the index -1.
    return {scorer, {fileNameOf(subject), subject.subjectId, QString(), 0}, -1};
}

} // namespace

StoryPairing::StoryPairing(const ScoringSet &a, const ScoringSet &b)
{
    pairFiles(a, b);
    pairSubjects(a, b);
}

void StoryPairing::pairFiles(const ScoringSet &a, const ScoringSet &b)
{
    const QSet<QString> namesA(a.fileNames().cbegin(), a.fileNames().cend());
    const QSet<QString> namesB(b.fileNames().cbegin(), b.fileNames().cend());
    for (const QString &name : a.fileNames()) {
        if (namesB.contains(name))
            m_sharedFileNames.insert(name);
        else
            m_unmatchedFiles.append({Scorer::A, {name, QString(), QString(), 0}, -1});
    }
    for (const QString &name : b.fileNames()) {
        if (!namesA.contains(name))
            m_unmatchedFiles.append({Scorer::B, {name, QString(), QString(), 0}, -1});
    }
}

void StoryPairing::pairSubjects(const ScoringSet &a, const ScoringSet &b)
{
    const SubjectsInOrder subjects = subjectsOfBoth(a, b);
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        const auto [subjectA, subjectB] = it.value();
        // The subjects of a file only one scorer has are listed with the file.
        if (!m_sharedFileNames.contains(it.key().fileName))
            continue;
        if (!subjectB)
            m_unmatchedSubjects.append(unmatchedSubject(Scorer::A, *subjectA));
        else if (!subjectA)
            m_unmatchedSubjects.append(unmatchedSubject(Scorer::B, *subjectB));
        else
            pairStories(*subjectA, *subjectB);
    }
}

void StoryPairing::pairStories(const SubjectFile &a, const SubjectFile &b)
{
    const QList<StoryPlace> storiesA = storyPlaces(a);
    const QList<StoryPlace> storiesB = storyPlaces(b);
    // Trialcode and occurrence together are unique within a subject, so no story of B is
    // overwritten here or paired twice. If A has trialcode 1 twice and B has it once, A's first is
    // paired and A's second, occurrence 1, is unmatched.
    QMap<std::pair<QString, int>, int> indexB;
    for (int j = 0; j < storiesB.size(); ++j)
        indexB.insert({storiesB.at(j).trialcode, storiesB.at(j).occurrence}, j);

    SubjectPair pair{&a, &b, {}};
    QList<bool> pairedB(storiesB.size(), false);
    for (int i = 0; i < storiesA.size(); ++i) {
        const StoryPlace &place = storiesA.at(i);
        const int j = indexB.value({place.trialcode, place.occurrence}, -1);
        if (j < 0) {
            m_unmatchedStories.append({Scorer::A, place, i});
            continue;
        }
        pair.stories.append({place, i, j});
        pairedB[j] = true;
    }
    for (int j = 0; j < storiesB.size(); ++j) {
        if (!pairedB.at(j))
            m_unmatchedStories.append({Scorer::B, storiesB.at(j), j});
    }
    // A subject without a shared story gets no entry; the stories either side has for it are in
    // m_unmatchedStories.
    if (!pair.stories.isEmpty())
        m_subjects.append(pair);
}
