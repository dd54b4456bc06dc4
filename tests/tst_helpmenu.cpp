/*
 * Opens a coding window through a Session, triggers the entries of its Help menu and checks what
 * comes of them: the user guide, the sample data and the about box. The guide is cut from a README
 * by UserGuideDialog::scorerSections(), which is tested on short texts first, then through the
 * dialog in two languages. Two tests open no window and hold the bundled guides and samples to
 * what they promise. For the sample data the stored settings are the shared state: the codes in
 * them before the action runs decide whether the scorer is asked.
 */
#include "codingwindowtesting.h"
#include "core/data/subjectfile.h"
#include "core/settings/settingskeys.h"
#include "gui/help/userguidedialog.h"
#include "gui/mainwindow/recentfiles.h"
#include "gui/settings/programtranslation.h"
#include "gui/subjects/datamodel.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBrowser>

using namespace CodingWindowTesting;

class TestHelpMenu : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before the first test. From then on QStandardPaths answers with test
    // locations, so what a Session stores there stays apart from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void helpMenuHasItsEntries();
    void scorerSections_data();
    void scorerSections();
    void userGuideShowsTheReadmeWithPictures();
    void userGuideSpeaksTheProgramsLanguage_data();
    void userGuideSpeaksTheProgramsLanguage();
    void userGuideFollowsALanguageChange();
    void germanGuideKeepsTheEnglishStructure();
    void sampleDataIsAsPromised();
    void trySampleDataOpensACopy();
    void ownCodesAreReplacedOnlyWhenAsked_data();
    void ownCodesAreReplacedOnlyWhenAsked();
    void aboutNamesVersionAndQt();

private:
    // Finds an action by its object name. The result is null if no action has that name, and the
    // callers trigger it unchecked, so the name must match the window's.
    static QAction *action(Session &session, const char *name)
    {
        return session.window().findChild<QAction *>(QLatin1String(name));
    }

    // The text as shown, without markup, so headings are searched for without their number signs.
    // The guide must not be null.
    static QString guideText(const UserGuideDialog *guide)
    {
        return guide->findChild<QTextBrowser *>(QStringLiteral("guideBrowser"))
            ->document()
            ->toPlainText();
    }

    // Gives an empty string if the resource cannot be opened. The test that uses it checks for
    // empty texts before it compares them.
    static QString resourceText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void TestHelpMenu::helpMenuHasItsEntries()
{
    Session session;
    auto *help = session.widget<QMenu>("menuHelp");
    QCOMPARE(session.window().menuBar()->actions().last()->menu(), help);
    QStringList entries;
    // Joins text and shortcut by a bar, so one comparison covers entries, order and keys. An entry
    // without a shortcut ends in the bar, and separators are left out.
    for (const QAction *entry : help->actions()) {
        if (!entry->isSeparator())
            entries.append(entry->text() + QLatin1Char('|') + entry->shortcut().toString());
    }
    QCOMPARE(entries,
             (QStringList{QStringLiteral("User &guide|F1"), QStringLiteral("&Try the sample data|"),
                          QStringLiteral("&About Quillmar|"), QStringLiteral("About &Qt|")}));
}

void TestHelpMenu::scorerSections_data()
{
    QTest::addColumn<QString>("readme");
    QTest::addColumn<QString>("guide");
    // What stands between the title and the first section goes, here a shell block and the list of
    // contents. The two developer sections go with their text, while the subsection A.1 stays with
    // its section A.
    QTest::newRow("developer sections left out")
        << "# Q\n\n```sh\nrun\n```\n\n- [A](#a)\n\n## A\n\ntext a\n\n### A.1\n\nmore\n\n## "
           "Setting up\n\nsetup\n\n## B\n\ntext b\n\n## For developers\n\ndev\n"
        << "# Q\n\n## A\n\ntext a\n\n### A.1\n\nmore\n\n## B\n\ntext b\n\n";
    // Without a section just the title and an empty line are left: the line "only" counts as text
    // before the first section.
    QTest::newRow("no sections") << "# Q\n\nonly\n"
                                 << "# Q\n\n";
}

void TestHelpMenu::scorerSections()
{
    QFETCH(QString, readme);
    QFETCH(QString, guide);
    QCOMPARE(UserGuideDialog::scorerSections(readme), guide);
}

void TestHelpMenu::userGuideShowsTheReadmeWithPictures()
{
    Session session;
    QTest::keyClick(&session.window(), Qt::Key_F1);
    auto *guide = session.window().findChild<UserGuideDialog *>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    // A window manager may place the guide partly outside the free area of the screen, so a guide
    // that is no wider than that area passes too.
    QVERIFY(session.window().screen()->availableGeometry().contains(guide->frameGeometry()) ||
            guide->width() <= session.window().screen()->availableGeometry().width());
    const QTextDocument *document =
        guide->findChild<QTextBrowser *>(QStringLiteral("guideBrowser"))->document();
    const QString text = document->toPlainText();
    QVERIFY(text.contains(QStringLiteral("A five-minute tour")));
    QVERIFY(text.contains(QStringLiteral("What a scorer must know about the data files")));
    QVERIFY(!text.contains(QStringLiteral("For developers")));
    QVERIFY(!text.contains(QStringLiteral("Installing and packaging")));
    // Asks for the picture by the relative path the README uses. An invalid variant would mean
    // that the guide shows a gap in its place.
    const QVariant picture = const_cast<QTextDocument *>(document)->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("docs/screenshots/coding.png")));
    QVERIFY(picture.isValid());

    // Asked again, the same window comes to the front.
    action(session, "actionUserGuide")->trigger();
    QCOMPARE(session.window().findChildren<UserGuideDialog *>().size(), 1);
}

void TestHelpMenu::userGuideSpeaksTheProgramsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QStringList developerHeadings = {
        QStringLiteral("Setting up"), QStringLiteral("Installing and packaging"),
        QStringLiteral("For developers"), QStringLiteral("Tests, benchmarks and fuzzing")};
    // Each row lists headings of the other language as absent, so a guide that mixes the two
    // languages fails even if it has all the headings it should show.
    QTest::newRow("English")
        << QStringLiteral("en")
        << QStringList{QStringLiteral("A five-minute tour"),
                       QStringLiteral("What a scorer must know about the data files"),
                       QStringLiteral("Help › User guide")}
        << developerHeadings + QStringList{QStringLiteral("Ein Rundgang in fünf Minuten")};
    QTest::newRow("German")
        << QStringLiteral("de")
        << QStringList{QStringLiteral("Ein Rundgang in fünf Minuten"),
                       QStringLiteral("Was Kodierer über die Datendateien wissen müssen"),
                       QStringLiteral("Hilfe › Benutzerhandbuch"), QStringLiteral("Lizenz")}
        << developerHeadings +
               QStringList{QStringLiteral("A five-minute tour"),
                           QStringLiteral("What a scorer must know about the data files")};
}

// The guide is in the language the program's texts are in, with its pictures.
void TestHelpMenu::userGuideSpeaksTheProgramsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    Session session;
    ProgramTranslation translation(*qApp);
    // The language is set before the guide is opened, so the dialog is built in it. A change while
    // it is open is tested by userGuideFollowsALanguageChange().
    translation.use(language);
    QTest::keyClick(&session.window(), Qt::Key_F1);
    auto *guide = session.window().findChild<UserGuideDialog *>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    const QString text = guideText(guide);
    // The heading serves as the failure message, since the line alone would not tell which one is
    // missing.
    for (const QString &heading : std::as_const(shown))
        QVERIFY2(text.contains(heading), qPrintable(heading));
    for (const QString &heading : std::as_const(absent))
        QVERIFY2(!text.contains(heading), qPrintable(heading));
    QTextDocument *document =
        guide->findChild<QTextBrowser *>(QStringLiteral("guideBrowser"))->document();
    QVERIFY(document
                ->resource(QTextDocument::ImageResource,
                           QUrl(QStringLiteral("docs/screenshots/coding.png")))
                .isValid());
}

// An open guide changes its language with the program's, and back.
void TestHelpMenu::userGuideFollowsALanguageChange()
{
    Session session;
    ProgramTranslation translation(*qApp);
    // Sets English explicitly, so the start does not depend on the language of the system.
    translation.use(QStringLiteral("en"));
    action(session, "actionUserGuide")->trigger();
    auto *guide = session.window().findChild<UserGuideDialog *>();
    QVERIFY(guide);
    QVERIFY(guideText(guide).contains(QStringLiteral("A five-minute tour")));

    translation.use(QStringLiteral("de"));
    // QTRY_VERIFY keeps the event loop running while it waits, so the guide may take up the change
    // in a later event. Once the German heading is there, the text has been replaced, and the
    // checks that follow need no waiting.
    QTRY_VERIFY(guideText(guide).contains(QStringLiteral("Ein Rundgang in fünf Minuten")));
    QVERIFY(!guideText(guide).contains(QStringLiteral("A five-minute tour")));
    QCOMPARE(guide->windowTitle(), QStringLiteral("Quillmar-Benutzerhandbuch"));

    translation.use(QStringLiteral("en"));
    QTRY_VERIFY(guideText(guide).contains(QStringLiteral("A five-minute tour")));
    QVERIFY(!guideText(guide).contains(QStringLiteral("Ein Rundgang in fünf Minuten")));
}

// The translation keeps the shape of the scorer's sections, so that neither
// guide gains or loses a part unnoticed: the same number of sections and
// subsections, the same pictures in the same order, and the commands and
// outputs (the code blocks, never translated) byte for byte.
void TestHelpMenu::germanGuideKeepsTheEnglishStructure()
{
    const QString english =
        UserGuideDialog::scorerSections(resourceText(QStringLiteral(":/guide/README.md")));
    const QString german =
        UserGuideDialog::scorerSections(resourceText(QStringLiteral(":/guide/README.de.md")));
    QVERIFY(!english.isEmpty());
    QVERIFY(!german.isEmpty());
    // Returns the first captured group of each match, in the order of the text, so a pattern needs
    // a group around what is to be compared. With MultilineOption ^ matches at the start of any
    // line, and with DotMatchesEverythingOption a match may run over several lines.
    const auto all = [](const QString &text, const QString &pattern) {
        const QRegularExpression expression(pattern,
                                            QRegularExpression::MultilineOption |
                                                QRegularExpression::DotMatchesEverythingOption);
        QStringList found;
        for (auto it = expression.globalMatch(text); it.hasNext();)
            found.append(it.next().captured(1));
        return found;
    };
    // The blank after the number signs keeps the levels apart: "### A.1" does not match "^(## )",
    // as its third character is another number sign.
    const QString sections = QStringLiteral("^(## )");
    const QString subsections = QStringLiteral("^(### )");
    // Captures the target and not the description in the brackets, which is translated:
    // ![Coding](docs/a.png) gives docs/a.png.
    const QString pictures = QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)");
    // The lazy .*? stops at the first closing fence at a line start. A greedy one would take
    // everything from the first block to the last as a single match.
    const QString codeBlocks = QStringLiteral("^(```.*?^```)");
    QCOMPARE(all(german, sections).size(), all(english, sections).size());
    // Equal counts alone would also hold if both guides had lost nearly all their sections.
    QVERIFY(all(english, sections).size() >= 10);
    QCOMPARE(all(german, subsections).size(), all(english, subsections).size());
    QCOMPARE(all(german, pictures), all(english, pictures));
    QVERIFY(all(english, pictures).contains(QStringLiteral("docs/screenshots/coding.png")));
    QCOMPARE(all(german, codeBlocks), all(english, codeBlocks));
}

// Counted here by blanks, codes left out, independently of the program's count.
void TestHelpMenu::sampleDataIsAsPromised()
{
    const QStringList names =
        QDir(QStringLiteral(":/samples")).entryList({QStringLiteral("*.dat")}, QDir::Files);
    QStringList subjects;
    int coded = 0;
    // Matches a whole word from =aff1 to =pow3, so a code with something attached to it counts as
    // a word below.
    static const QRegularExpression code(QStringLiteral("^=(aff|ach|pow)[123]$"));
    for (const QString &name : names) {
        QFile file(QStringLiteral(":/samples/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines end in CR LF. Skipping empty parts drops the one after the last line end, which
        // would otherwise fail the comparison of cells.
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList header = lines.first().split(QLatin1Char('\t'));
        // Columns are found by name, so their order in the samples is free. The four names must be
        // in the header, as indexOf() gives -1 for a missing one and at() needs a valid index.
        const int subject = int(header.indexOf(QStringLiteral("subject")));
        const int blockcode = int(header.indexOf(QStringLiteral("blockcode")));
        const int trialcode = int(header.indexOf(QStringLiteral("trialcode")));
        const int response = int(header.indexOf(QStringLiteral("response")));
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            // Comes before any access by column: a line that is too short would have no cell at
            // some of the indexes.
            QCOMPARE(cells.size(), header.size());
            if (!cells.at(trialcode).startsWith(QStringLiteral("story")))
                continue;
            QCOMPARE(cells.at(blockcode), QStringLiteral("pse"));
            // Subject and story make one entry such as 201/story1, which the checks after the loop
            // look up.
            subjects.append(cells.at(subject) + QLatin1Char('/') + cells.at(trialcode));
            int words = 0;
            bool hasCode = false;
            for (const QString &word :
                 cells.at(response).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (code.match(word).hasMatch())
                    hasCode = true;
                else
                    ++words;
            }
            QVERIFY2(words >= 60 && words <= 200, qPrintable(subjects.last()));
            coded += hasCode ? 1 : 0;
        }
    }
    // 12 subjects with 6 stories each make 72. The list and the set having the same size rules out
    // repeats, and the loop below rules out that a wrong entry stands in for an expected one.
    QCOMPARE(subjects.size(), 72);
    QCOMPARE(QSet<QString>(subjects.cbegin(), subjects.cend()).size(), 72);
    for (int id = 201; id <= 212; ++id) {
        for (int story = 1; story <= 6; ++story)
            QVERIFY(subjects.contains(QStringLiteral("%1/story%2").arg(id).arg(story)));
    }
    // Some responses come coded, as examples, and at least one is left without a code.
    QVERIFY(coded > 10);
    QVERIFY(coded < 72);
}

void TestHelpMenu::trySampleDataOpensACopy()
{
    Session session;
    action(session, "actionTrySampleData")->trigger();
    // The files load while the event loop runs, so the model must not be read before loading has
    // ended.
    QTRY_VERIFY(!session.dataView()->isLoading());

    const DataModel *model = session.dataView()->dataModel();
    QCOMPARE(model->subjects().size(), 12);
    const QString copy = model->subjects().first().filePath;
    // A path that begins with a colon is a Qt resource, which cannot be written. The subjects must
    // come from a real file instead.
    QVERIFY(!copy.startsWith(QLatin1Char(':')));
    QVERIFY(QFileInfo(copy).isWritable());
    // Has to come before the typing below, which changes the copy.
    QCOMPARE(readFile(copy), readFile(QStringLiteral(":/samples/") + QFileInfo(copy).fileName()));
    // A fresh store takes the sample's codes without asking.
    QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(1)).toString(),
             QStringLiteral("ach1 ach2 ach3"));
    QCOMPARE(appSettings()->value(SettingsKeys::codeColor(2)).toString(),
             QStringLiteral("#d0312d"));
    QCOMPARE(appSettings()->value(SettingsKeys::groupName(0)).toString(),
             QStringLiteral("Affiliation"));
    // Opening the samples does not put them among the recent files.
    QVERIFY(RecentFiles(*appSettings()).paths().isEmpty());

    // The aids go by the sample's codes at once, not only after a restart.
    session.clickSubject(0);
    // Compares the first six characters only, the length of "story1", as the label may go on after
    // them.
    QCOMPARE(session.currentStoryLabel().left(6), QStringLiteral("story1"));
    const auto *codesInfo = session.widget<QLabel>("labelInfoCodes");
    QVERIFY2(!codesInfo->text().contains(QStringLiteral("Unknown codes")),
             qPrintable(codesInfo->text()));
    QVERIFY(!session.widget<QLabel>("codesPanelNote")->isVisible());
    QVERIFY(session.widget<QWidget>("codeButton0")->isVisible());
    ResponseEdit *editor = session.responseEdit();
    editor->setFocus();
    // The response wraps: Ctrl+End goes to its end, End only to the line's.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // Stops in the middle of a code on purpose: the unfinished "=a" must not count as a changed
    // word and bring up the label while the scorer is still typing.
    QTest::keyClicks(editor, QStringLiteral(" =a"));
    QVERIFY(!session.widget<QLabel>("labelWordsChanged")->isVisible());
    QTest::keyClicks(editor, QStringLiteral("ff1"));
    QVERIFY(editor->toPlainText().endsWith(QStringLiteral(" =aff1")));
    // No save is asked for here, so the test waits until the edit has reached the file. The tab
    // after the code shows that it stands at the end of its cell.
    QTRY_VERIFY(readFile(copy).contains("=aff1\t"));
    QVERIFY(!codesInfo->text().contains(QStringLiteral("Unknown codes")));

    // Must exist before the action is triggered, so that it is there when the box opens. The
    // second call ends in this message and adds no subjects.
    BoxAnswerer answerer;
    action(session, "actionTrySampleData")->trigger();
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("The sample data is loaded already.")});
    QCOMPARE(model->subjects().size(), 12);

    // Closing the window must not note the copy for the next start. A missing key also reads as 0,
    // so it makes no difference whether an empty list or nothing was stored.
    session.window().close();
    QCOMPARE(appSettings()->value(SettingsKeys::sessionFiles + QStringLiteral("/size")).toInt(), 0);
}

void TestHelpMenu::ownCodesAreReplacedOnlyWhenAsked_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("codesAfter");
    // Yes takes the sample's codes for group 0, and no keeps the scorer's own, "n Ach".
    QTest::newRow("yes") << QMessageBox::Yes << "aff1 aff2 aff3";
    QTest::newRow("no") << QMessageBox::No << "n Ach";
}

void TestHelpMenu::ownCodesAreReplacedOnlyWhenAsked()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, codesAfter);
    Session session;
    // Stored before the action runs, as this is what makes the program ask. With a fresh store, as
    // in trySampleDataOpensACopy(), it takes the codes without a question.
    appSettings()->setValue(SettingsKeys::legalCodes(0), QStringLiteral("n Ach"));
    SubjectListTesting::ModalBoxAnswerer answerer(answer);
    action(session, "actionTrySampleData")->trigger();
    QTRY_VERIFY(!session.dataView()->isLoading());
    QCOMPARE(answerer.texts.size(), 1);
    // Only the beginning is compared, so the rest of the question can be reworded without touching
    // this test.
    QVERIFY(answerer.texts.first().startsWith(
        QStringLiteral("The sample data is coded with the codes aff1 aff2 aff3 ach1 ach2 ach3 "
                       "pow1 pow2 pow3.")));
    QCOMPARE(appSettings()->value(SettingsKeys::legalCodes(0)).toString(), codesAfter);
    // The answer concerns the codes alone: the 12 subjects are loaded in both cases.
    QCOMPARE(session.dataView()->dataModel()->subjects().size(), 12);
}

void TestHelpMenu::aboutNamesVersionAndQt()
{
    Session session;
    // The Escape key is what closes the about box, so that trigger() can return.
    BoxAnswerer answerer({Qt::Key_Escape});
    action(session, "actionAboutQuillmar")->trigger();
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().contains(QStringLiteral("Quillmar " QUILLMAR_VERSION)));
    // qVersion() gives the version of Qt the program runs with, which may differ from the one it
    // was built with, so the box has to name the running one.
    QVERIFY(answerer.texts.first().contains(QString::fromLatin1(qVersion())));
    QVERIFY(answerer.texts.first().contains(QStringLiteral("under the MIT licence")));
}

QTEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
