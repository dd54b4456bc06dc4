/*
 * Checks what SubjectLoader shows and does as files are dragged, dropped, cancelled or left, with
 * a real DataModel behind it. checkDrag() only examines files and reports on them, while load()
 * puts their subjects into the model. Both finish later through the event loop, so the tests wait
 * with the QTRY macros and count signals with spies. What the user would see is read from the
 * first entry of the feedback model.
 */
#include "gui/subjects/datamodel.h"
#include "gui/subjects/infodatamodel.h"
#include "gui/subjects/subjectloader.h"
#include "subjectkeytesting.h"
#include "subjectlisttesting.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SubjectListTesting;

// The loader without a list: what it shows while files are dragged and
// loaded, and what reaches the model.
class TestSubjectLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dragCheckShowsWhatItFound();
    void dropDuringTheCheckLoadsOnceItEnds();
    void cancelLoadsNothing();
    void leavingDuringALoadKeepsItGoing();

private:
    QString file(const QString &name, const QString &subject) const;
    QString message() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataModel> m_subjects;
    std::unique_ptr<SubjectLoader> m_loader;
};

// Built from the ground up: the settings file lies in the folder, and the loader is given a bare
// pointer to the model. If the folder is not valid, QVERIFY returns here and the later members
// stay null.
void TestSubjectLoader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    useDefaultRowFilter();
    m_subjects = std::make_unique<DataModel>();
    m_loader = std::make_unique<SubjectLoader>(m_subjects.get());
}

void TestSubjectLoader::cleanup()
{
    // The loader goes first because it works with the model through that pointer. Saves are
    // finished before the model and the folder disappear. The model is null if init() stopped
    // early, hence the test.
    m_loader.reset();
    if (m_subjects)
        m_subjects->finishSaves();
    m_subjects.reset();
    m_settings.reset();
    m_dir.reset();
}

QString TestSubjectLoader::file(const QString &name, const QString &subject) const
{
    return writeFile(m_dir->filePath(name),
                     table(header, {row(subject, QStringLiteral("story1"), QStringLiteral("x"))}));
}

QString TestSubjectLoader::message() const
{
    return m_loader->feedback()->index(0, 0).data(InfoDataModel::MessageRole).toString();
}

void TestSubjectLoader::dragCheckShowsWhatItFound()
{
    QSignalSpy shown(m_loader.get(), &SubjectLoader::feedbackShown);
    m_loader->refuseDrag();
    QCOMPARE(message(), QStringLiteral("you can only drop local files here!"));
    QVERIFY(m_loader->isShowingFeedback());
    m_loader->endDrag();
    QVERIFY(!m_loader->isShowingFeedback());

    // The first file is a complete table with one story. The second holds only an x, so the check
    // must name it and not the first.
    m_loader->checkDrag(fileUrls({file(QStringLiteral("a.dat"), QStringLiteral("1")),
                                  writeFile(m_dir->filePath(QStringLiteral("b.dat")), "x")}));
    QCOMPARE(message(), QStringLiteral("checking files.."));
    QTRY_VERIFY(message() != QStringLiteral("checking files.."));
    QVERIFY2(message().startsWith(QStringLiteral("WARNING: \n The following files will not be "
                                                 "loaded: \nb.dat\n")),
             qPrintable(message()));
    // One signal for the refused drag and one for the check: replacing "checking files.." by the
    // result updates the message without announcing the feedback again.
    QCOMPARE(shown.count(), 2);
    QVERIFY(!m_loader->isLoading());
    // A check loads nothing.
    QVERIFY(m_subjects->subjects().isEmpty());
}

void TestSubjectLoader::dropDuringTheCheckLoadsOnceItEnds()
{
    const QList<QUrl> urls = fileUrls({file(QStringLiteral("a.dat"), QStringLiteral("1")),
                                       file(QStringLiteral("b.dat"), QStringLiteral("2"))});
    QSignalSpy loaded(m_loader.get(), &SubjectLoader::loaded);
    QSignalSpy hidden(m_loader.get(), &SubjectLoader::feedbackHidden);
    m_loader->checkDrag(urls);
    // No events are processed between the two calls, so the drop arrives while the check is still
    // under way. The loader must count as loading at once and show the new message.
    m_loader->load(urls);
    QVERIFY(m_loader->isLoading());
    QCOMPARE(message(), QStringLiteral("loading files.. (Esc cancels)"));

    QTRY_COMPARE(loaded.count(), 1);
    QVERIFY(!m_loader->isLoading());
    // Feedback is hidden once, at the end; the change from checking to loading must not hide it in
    // between.
    QCOMPARE(hidden.count(), 1);
    const auto outcomes = loaded.first().first().value<QList<FileSetLoader::Outcome>>();
    QCOMPARE(outcomes.size(), 2);
    QVERIFY(outcomes.at(0).isLoaded() && outcomes.at(1).isLoaded());
    // Each key joins the subject's id and the file name: subject 1 in a.dat gives 1a.dat.
    QCOMPARE(SubjectKeyTesting::joinedKeys(m_subjects->subjects().keys()),
             (QStringList{QStringLiteral("1a.dat"), QStringLiteral("2b.dat")}));
}

void TestSubjectLoader::cancelLoadsNothing()
{
    QSignalSpy loaded(m_loader.get(), &SubjectLoader::loaded);
    QSignalSpy cancelled(m_loader.get(), &SubjectLoader::cancelled);
    m_loader->load(fileUrls({file(QStringLiteral("a.dat"), QStringLiteral("1"))}));
    // Cancelling takes effect within the call, so the checks below need no waiting.
    m_loader->cancel();

    QVERIFY(!m_loader->isLoading());
    QVERIFY(!m_loader->isShowingFeedback());
    QCOMPARE(cancelled.count(), 1);
    // A cancelled load still reports an outcome for its file, with the reason it was not loaded.
    const auto outcomes = cancelled.first().first().value<QList<FileSetLoader::Outcome>>();
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().reason, QStringLiteral("Loading was cancelled."));
    QCOMPARE(loaded.count(), 0);
    QVERIFY(m_subjects->subjects().isEmpty());
}

void TestSubjectLoader::leavingDuringALoadKeepsItGoing()
{
    QSignalSpy loaded(m_loader.get(), &SubjectLoader::loaded);
    m_loader->load(fileUrls({file(QStringLiteral("a.dat"), QStringLiteral("1"))}));
    // After a refused drag endDrag() hides the feedback, but during a load it must neither hide it
    // nor stop the load.
    m_loader->endDrag();
    QVERIFY(m_loader->isLoading());
    QVERIFY(m_loader->isShowingFeedback());
    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(m_subjects->subjects().size(), 1);
}

QTEST_MAIN(TestSubjectLoader)
#include "tst_subjectloader.moc"
