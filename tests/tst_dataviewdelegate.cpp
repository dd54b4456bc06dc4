/*
 * Drives the list delegates by painting rows into white images and comparing pixels or size hints
 * with expected values. A test usually writes a small data file, drops it onto the view, takes the
 * first model row and paints it through the view's own delegate. The style option that accompanies
 * painting has fixed colours, icon size and origin, so image coordinates equal row coordinates. Qt
 * Test calls the set-up and clean-up around a test function's run, which gives it a view, settings
 * and folder of its own.
 */
#include "gui/subjects/datamodel.h"
#include "gui/subjects/dataview.h"
#include "gui/subjects/dataviewdelegate.h"
#include "gui/subjects/infodatamodel.h"
#include "gui/subjects/infodataviewdelegate.h"
#include "subjectlisttesting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SubjectListTesting;

namespace {

// Icon box given to the delegate. Expected sizes are derived from it: an 11 x 16 figure times 3,
// or a 16 x 16 icon times 1.2, which rounds to 19 x 19.
const QSize decoration(16, 16);
const QSize rowSize(420, 60);
const QColor background(Qt::white);

// Comparing two QImages also compares their formats, so expected and painted images are both made
// here. The fill is needed because a new QImage holds uninitialised pixels.
QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// What a picture looks like when drawn onto the row's background.
QImage onBackground(const QPixmap &pixmap)
{
    QImage image = blank(pixmap.size());
    QPainter painter(&image);
    painter.drawPixmap(0, 0, pixmap);
    return image;
}

// The size is taken from the icon's actual size within the decoration box and then scaled, so a
// narrow picture keeps its shape instead of being asked for as a square.
QPixmap picture(const QString &name, double scale)
{
    const QIcon icon(QStringLiteral(":/new/Icons/") + name);
    return icon.pixmap(icon.actualSize(decoration) * scale);
}

// The match is exact: blended pixels at the edge of antialiased text do not count, so text is
// found by a fully covered pixel. Both bounds are inclusive, as QRect's bottom and right are the
// last line and column inside. An area without height or width gives false.
bool containsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Scans upwards from the last line and stops at the first pixel that differs from the background.
// Returns -1 for an image nothing was painted on.
int lowestPaintedLine(const QImage &image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background)
                return y;
        }
    }
    return -1;
}

} // namespace

class TestDataViewDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeHints();
    void sizeHintFollowsFontAndIconSize();
    void personFigureTellsState_data();
    void personFigureTellsState();
    void statusIconsShareTheirBottomEdge_data();
    void statusIconsShareTheirBottomEdge();
    void selectedRowUsesHighlightedText();
    void emptyListShowsHintAndArrow();
    void narrowListKeepsArrowBelowWarning();
    void feedbackRowIsCentred();

private:
    QModelIndex loadSubject(const QStringList &extraHeader, const QList<QStringList> &rows);
    QStyleOptionViewItem option(const QSize &size, QStyle::State state = {}) const;
    QImage render(const QModelIndex &index, const QSize &size, QStyle::State state = {}) const;

    // Members are destroyed in reverse order, so the folder outlives the settings and the view, in
    // the same order that cleanup() uses.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<DataView> m_view;
    // Path of the file written last by loadSubject(), kept so that a test can delete the file
    // after it was loaded.
    QString m_path;
};

void TestDataViewDelegate::init()
{
    // The folder has to exist first, since the settings file is placed in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<AppSettings>(m_dir->filePath(QStringLiteral("settings.ini")));
    useDefaultRowFilter();
    m_view = std::make_unique<DataView>();
}

void TestDataViewDelegate::cleanup()
{
    // Torn down in the reverse order of init(), so the folder is removed last.
    m_view.reset();
    m_settings.reset();
    m_dir.reset();
}

// Writes the rows to a file and loads it the way a user would, by a drop on the viewport. The
// columns in extraHeader follow the standard ones, so a row has to supply its extra values in the
// same order.
QModelIndex TestDataViewDelegate::loadSubject(const QStringList &extraHeader,
                                              const QList<QStringList> &rows)
{
    m_path =
        writeFile(m_dir->filePath(QStringLiteral("row.dat")), table(header + extraHeader, rows));
    QMimeData data;
    data.setUrls(fileUrls({m_path}));
    ModalBoxAnswerer answerer;
    drop(m_view->viewport(), &data);
    // An empty list has a placeholder at this same index, so a drop that loads nothing would hand
    // the placeholder to the test.
    return m_view->model()->index(0, 0);
}

QStyleOptionViewItem TestDataViewDelegate::option(const QSize &size, QStyle::State state) const
{
    QStyleOptionViewItem option;
    // Has to come before the assignments below, because it overwrites rectangle, state and palette
    // with the widget's own.
    option.initFrom(m_view.get());
    option.rect = QRect(QPoint(0, 0), size);
    option.decorationSize = decoration;
    // Replaces the state taken from the widget, so focus or activation of the view on the test
    // machine has no influence on the painting.
    option.state = QStyle::State_Enabled | state;
    // Pure, distinct colours let the tests tell from a single pixel which palette role the text
    // was painted with.
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Highlight, Qt::blue);
    option.palette.setColor(QPalette::HighlightedText, Qt::green);
    return option;
}

QImage TestDataViewDelegate::render(const QModelIndex &index, const QSize &size,
                                    QStyle::State state) const
{
    QImage image = blank(size);
    QPainter painter(&image);
    m_view->itemDelegate()->paint(&painter, option(size, state), index);
    return image;
}

void TestDataViewDelegate::sizeHints()
{
    QAbstractItemDelegate *delegate = m_view->itemDelegate();
    // Nothing has been dropped yet, so this is the hint for the empty list's placeholder row.
    QCOMPARE(delegate->sizeHint(option(rowSize), m_view->model()->index(0, 0)), QSize(100, 200));

    InfoDataModel info;
    InfoDataViewDelegate infoDelegate;
    QCOMPARE(infoDelegate.sizeHint(option(rowSize), info.index(0, 0)), QSize(0, 300));

    const QModelIndex subject =
        loadSubject({}, {row(QStringLiteral("1"), QStringLiteral("story"))});
    // The figure of 114 x 157 fits 16 x 16 as 11 x 16 and is drawn three times that.
    QCOMPARE(QIcon(QStringLiteral(":/new/Icons/person.png")).actualSize(decoration), QSize(11, 16));
    const QSize hint = delegate->sizeHint(option(rowSize), subject);
    // Three times the figure's actual width of 11.
    QCOMPARE(hint.width(), 33);
    // The figure is drawn 6 pixels below the row's top.
    QVERIFY(hint.height() >= 6 + 48);

    // Whatever the fonts, all that the row paints lies within the height it asks
    // for: painted into a row of that height it looks as the top of a taller row.
    const QImage tall = render(subject, QSize(rowSize.width(), 3 * hint.height()));
    QVERIFY(lowestPaintedLine(tall) > 6 + 48 / 2);
    // Lines count from 0, so the last line a row may use is its height minus 1.
    QVERIFY(lowestPaintedLine(tall) < hint.height());
    QCOMPARE(render(subject, QSize(rowSize.width(), hint.height())),
             tall.copy(0, 0, rowSize.width(), hint.height()));
}

// The rows' size is measured once per font and icon size; a change of either
// is measured anew, as a delegate that never measured a row would.
void TestDataViewDelegate::sizeHintFollowsFontAndIconSize()
{
    const QModelIndex subject =
        loadSubject({}, {row(QStringLiteral("1"), QStringLiteral("story"))});
    QAbstractItemDelegate *delegate = m_view->itemDelegate();
    // This first call makes the delegate measure at the normal font and icon size, so the later
    // calls would expose a stored size that is wrongly reused.
    const QSize small = delegate->sizeHint(option(rowSize), subject);

    QStyleOptionViewItem larger = option(rowSize);
    larger.decorationSize = decoration * 2;
    const QSize wide = delegate->sizeHint(larger, subject);
    QCOMPARE(wide.width(), 3 * QIcon(QStringLiteral(":/new/Icons/person.png"))
                                   .actualSize(larger.decorationSize)
                                   .width());
    // A temporary delegate has no earlier measurement to fall back on, which makes it the
    // reference for a fresh result.
    QCOMPARE(wide, DataViewDelegate().sizeHint(larger, subject));

    const QFont font = QApplication::font();
    QFont large = font;
    // A font whose size was set in pixels reports a point size of -1, so its pixel size is scaled
    // instead.
    if (font.pointSizeF() > 0)
        large.setPointSizeF(font.pointSizeF() * 6);
    else
        large.setPixelSize(font.pixelSize() * 6);
    QApplication::setFont(large);
    const QSize tall = delegate->sizeHint(option(rowSize), subject);
    const QSize fresh = DataViewDelegate().sizeHint(option(rowSize), subject);
    // The application font is global, and a failing QCOMPARE leaves the function at once.
    // Restoring it before the comparisons keeps the large font out of the following tests.
    QApplication::setFont(font);
    QCOMPARE(tall, fresh);
    QVERIFY(tall.height() > small.height());
    // Going back to the first font must also bring back the first size, not the one measured last.
    QCOMPARE(delegate->sizeHint(option(rowSize), subject), small);
}

void TestDataViewDelegate::personFigureTellsState_data()
{
    QTest::addColumn<QString>("trialcode");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("figure");

    QTest::newRow("stories, writable") << "story1" << true << "person.png";
    QTest::newRow("no stories") << "practice" << true << "person_error.png";
    QTest::newRow("not writable") << "story1" << false << "person_notwritable.png";
    // Both conditions hold here, and the missing write access takes precedence over the missing
    // stories.
    QTest::newRow("not writable, no stories") << "practice" << false << "person_notwritable.png";
}

void TestDataViewDelegate::personFigureTellsState()
{
    QFETCH(QString, trialcode);
    QFETCH(bool, writable);
    QFETCH(QString, figure);
    const QModelIndex index = loadSubject({}, {row(QStringLiteral("1"), trialcode)});
    // A file that is gone cannot be written, also for root.
    if (!writable)
        QVERIFY(QFile::remove(m_path));

    // The file vanished between loading and painting, so the figure must reflect its state after
    // the load.
    const QImage row = render(index, rowSize);
    const QPixmap expected = picture(figure, 3.0);
    // 33 x 48 is asked for, but the picture keeps its ratio of 114 x 157: at a width of 33 its
    // height is 33 * 157 / 114, cut to 45.
    QCOMPARE(expected.size(), QSize(33, 45));
    const QImage drawn = row.copy(QRect(QPoint(3, 6), expected.size()));
    QCOMPARE(drawn, onBackground(expected));
    // Makes sure that the match above is conclusive: if two of the figures looked alike, the test
    // could not tell which one was painted.
    for (const QString &other : {QStringLiteral("person.png"), QStringLiteral("person_error.png"),
                                 QStringLiteral("person_notwritable.png")}) {
        if (other != figure)
            QVERIFY(drawn != onBackground(picture(other, 3.0)));
    }
}

void TestDataViewDelegate::statusIconsShareTheirBottomEdge_data()
{
    QTest::addColumn<QString>("scored");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("stateIcon");

    // The note column decides whether the sheet appears and the scored column picks the state
    // icon. The four rows cover their combinations, to show that neither affects the other.
    QTest::newRow("scored with notes") << "true"
                                       << "seen"
                                       << "checked.png";
    QTest::newRow("scored") << "true"
                            << ""
                            << "checked.png";
    QTest::newRow("unscored with notes") << ""
                                         << "seen"
                                         << "unchecked.png";
    QTest::newRow("unscored") << ""
                              << ""
                              << "unchecked.png";
}

void TestDataViewDelegate::statusIconsShareTheirBottomEdge()
{
    QFETCH(QString, scored);
    QFETCH(QString, note);
    QFETCH(QString, stateIcon);
    const QModelIndex index =
        loadSubject({QStringLiteral("scored"), QStringLiteral("note")},
                    {row(QStringLiteral("1"), QStringLiteral("story1"), {}, {scored, note})});
    const QImage image = render(index, rowSize);
    const QRect r(QPoint(0, 0), rowSize);
    const int bottom = r.top() + 3 + 48;

    const QPixmap state = picture(stateIcon, 1.2);
    QCOMPARE(state.size(), QSize(19, 19));
    // QRect's right() is left + width - 1, here 419, which puts the 19 pixels wide icon at x =
    // 400.
    const QPoint statePos(r.right() - state.width(), bottom - state.height());
    QCOMPARE(image.copy(QRect(statePos, state.size())), onBackground(state));

    const QPixmap sheet = picture(QStringLiteral("note.png"), 1.2);
    // The sheet touches the state icon's left side without a gap, and its top follows from its own
    // height, so the bottoms align even if the heights differ.
    const QRect sheetArea(QPoint(statePos.x() - sheet.width(), bottom - sheet.height()),
                          sheet.size());
    // Without a note the place must stay plain background, which also shows that no text runs into
    // it.
    if (note.isEmpty())
        QCOMPARE(image.copy(sheetArea), blank(sheet.size()));
    else
        QCOMPARE(image.copy(sheetArea), onBackground(sheet));
}

void TestDataViewDelegate::selectedRowUsesHighlightedText()
{
    const QModelIndex index = loadSubject({}, {row(QStringLiteral("1"), QStringLiteral("story1"))});
    // Starts right of the figure, at 3 + 33 = 36, and ends well before the status icons at x =
    // 400, so dark pixels of the pictures are not taken for text.
    const QRect textArea(36, 0, 200, rowSize.height());

    const QImage normal = render(index, rowSize);
    QVERIFY(containsColour(normal, textArea, Qt::black));
    QVERIFY(!containsColour(normal, textArea, Qt::green));

    const QImage selected = render(index, rowSize, QStyle::State_Selected);
    QVERIFY(containsColour(selected, textArea, Qt::green));
    QVERIFY(!containsColour(selected, textArea, Qt::black));
}

void TestDataViewDelegate::emptyListShowsHintAndArrow()
{
    const QSize size(400, 200);
    const QImage image = render(m_view->model()->index(0, 0), size);
    QFont bold = QApplication::font();
    bold.setWeight(QFont::Bold);
    const int warningTop = QFontMetrics(bold).height() + 40;

    QVERIFY(containsColour(image, QRect(0, 30, size.width(), warningTop - 30), Qt::black));
    QVERIFY(!containsColour(image, QRect(0, 0, size.width(), 30), Qt::black));
    QVERIFY(containsColour(image, QRect(0, warningTop, size.width(), 100 - warningTop), Qt::red));

    // The lower part of the arrow, below every line of text.
    const QPixmap arrow = QIcon(QStringLiteral(":/new/Icons/drop.png")).pixmap(QSize(100, 100));
    QCOMPARE(arrow.size(), QSize(100, 100));
    const QRect lowerHalf(0, 50, 100, 50);
    // The arrow's top left corner is expected at (150, 100), so its lower half covers x 150 to 249
    // and y 150 to 199.
    QCOMPARE(image.copy(lowerHalf.translated(size.width() / 2 - 50, 100)),
             onBackground(arrow).copy(lowerHalf));
}

void TestDataViewDelegate::narrowListKeepsArrowBelowWarning()
{
    const QModelIndex placeholder = m_view->model()->index(0, 0);
    const int width = 170;
    const QSize hint = m_view->itemDelegate()->sizeHint(option(QSize(width, 200)), placeholder);
    // At this width the text wraps, and the row must ask for more than the 200 pixels of the
    // unwrapped case.
    QVERIFY(hint.height() > 200);
    const QImage image = render(placeholder, QSize(width, hint.height()));

    int lowestWarningPixel = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (containsColour(image, QRect(0, y, width, 1), Qt::red))
            lowestWarningPixel = y;
    }
    QVERIFY(lowestWarningPixel > 100);

    const QImage lowerHalf =
        onBackground(QIcon(QStringLiteral(":/new/Icons/drop.png")).pixmap(QSize(100, 100)))
            .copy(0, 50, 100, 50);
    int arrowTop = -1;
    // Slides down until the arrow's lower half matches 50 lines below y. Without a match arrowTop
    // stays -1 and the last check fails.
    for (int y = 100; y + 100 <= image.height() && arrowTop == -1; ++y) {
        if (image.copy(width / 2 - 50, y + 50, 100, 50) == lowerHalf)
            arrowTop = y;
    }
    QVERIFY(arrowTop > lowestWarningPixel);
}

void TestDataViewDelegate::feedbackRowIsCentred()
{
    InfoDataModel info;
    info.setMessage(QStringLiteral("WARNING: \n The following files will not be loaded: \n"
                                   "head.dat\nNot enough data in file (only a header?)"));
    InfoDataViewDelegate delegate;
    const QSize size(400, 300);
    QImage image = blank(size);
    {
        // The enclosing block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        delegate.paint(&painter, option(size), info.index(0, 0));
    }
    // Starts as a null rectangle, which a union ignores, and grows to the bounding box of the
    // painted pixels.
    QRect ink;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (image.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // The message has four lines, so a height above three line heights shows that its line breaks
    // were kept.
    QVERIFY(ink.height() > 3 * QFontMetrics(QApplication::font()).height());
    // A few pixels are allowed because glyphs do not fill their line boxes evenly and the centres
    // are rounded to integers.
    QVERIFY(qAbs(ink.center().y() - size.height() / 2) <= 3);
    QVERIFY(qAbs(ink.center().x() - size.width() / 2) <= 3);
}

// Widgets, icons and fonts need a GUI application object, which this macro creates before the
// tests run.
QTEST_MAIN(TestDataViewDelegate)
#include "tst_dataviewdelegate.moc"
