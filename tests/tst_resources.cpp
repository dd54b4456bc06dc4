/*
 * Checks that the pictures built into the program can be loaded, have the expected size and are
 * transparent at the corner. A second test compares the three person figures pixel by pixel. Both
 * load their pictures through resourcePicture, which takes the bare name.
 */
#include <QImage>
#include <QTest>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void personFigures();
};

// A name that is missing or cannot be read gives a null image and no error, so the caller has to
// check.
static QImage resourcePicture(const QString &name)
{
    return QImage(QStringLiteral(":/new/Icons/%1.png").arg(name));
}

void TestResources::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    // The name serves twice, as the title of the row and as its data, so a failure names the
    // picture.
    const auto add = [](const char *name, QSize size) {
        QTest::newRow(name) << QString::fromLatin1(name) << size;
    };
    const QSize person(114, 157);
    const QSize large(128, 128);
    const QSize small(32, 32);
    add("person", person);
    add("person_error", person);
    add("person_notwritable", person);
    add("checked", QSize(48, 48));
    add("unchecked", QSize(48, 48));
    add("note", small);
    add("drop", QSize(300, 300));
    add("logo", large);
    add("search_small", QSize(16, 16));
    add("note_next", small);
    add("note_prev", small);
    add("down", small);
    add("up", small);
    add("settings", QSize(64, 64));
    add("arrow_export", large);
    add("arrow_export_some", large);
    add("arrow_import", large);
    add("save_all", large);
    add("save_some", large);
    add("save_all_tables", large);
    add("save_some_tables", large);
    add("seen3", small);
    add("seen4", small);
}

void TestResources::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const QImage image = resourcePicture(name);
    // Comes before the other checks, because a null image has no pixel to read.
    QVERIFY2(!image.isNull(), "not in the resources or not a readable PNG");
    QCOMPARE(image.size(), size);
    // Rows and buttons paint their own background behind every picture.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

// The grey and the red figure are the person recoloured: same outline, other colours.
void TestResources::personFigures()
{
    const QImage person = resourcePicture(QStringLiteral("person"));
    const QImage grey = resourcePicture(QStringLiteral("person_error"));
    const QImage red = resourcePicture(QStringLiteral("person_notwritable"));
    // The loop reads the same x and y from all three pictures, so their sizes must agree first.
    QCOMPARE(grey.size(), person.size());
    QCOMPARE(red.size(), person.size());

    int opaque = 0;
    for (int y = 0; y < person.height(); ++y) {
        for (int x = 0; x < person.width(); ++x) {
            const QRgb p = person.pixel(x, y);
            const QRgb g = grey.pixel(x, y);
            const QRgb r = red.pixel(x, y);
            QCOMPARE(qAlpha(g), qAlpha(p));
            QCOMPARE(qAlpha(r), qAlpha(p));
            // The outline is compared at each pixel, the colours just where the person is fully
            // opaque; soft edge pixels are left out.
            if (qAlpha(p) < 255)
                continue;
            ++opaque;
            QVERIFY(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g));
            QVERIFY(qRed(r) > qGreen(r) && qRed(r) > qBlue(r));
        }
    }
    // Keeps the colour checks from passing on a nearly empty picture: of 114 x 157 = 17898 pixels,
    // more than 8949 must have been compared.
    QVERIFY(opaque > person.width() * person.height() / 2);
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
