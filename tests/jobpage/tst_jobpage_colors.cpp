// The ink colour and channel tables: contents, the pictures each colour shows, and that every
// picture they name is part of the program.

#include "ColorTable.h"
#include "ParvexResources.h"

#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// Index of a barrel's colour name, matched exactly; -1 for none.
int ColorIndex(const QString& name)
{
    // A linear scan where the first match wins, so a duplicated name would always give its earlier
    // index.
    for (int i = 0; i < kColorNameCount; ++i) {
        if (name == QLatin1String(g_strColorName[i]))
            return i;
    }
    return -1;
}

} // namespace

// Checks the colour, picture, channel, head-number, side-suffix and icon tables against fixed
// contents.
class TestColorTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void colorNames();
    void barrelPictures_data();
    void barrelPictures();
    void channelNames();
    void smallTables();
    void everyPictureExists();
};

void TestColorTables::initTestCase()
{
    // Registers the compiled-in pictures. Without this, every ":/" path in everyPictureExists
    // would load as a null image.
    ParvexInitResources();
}

void TestColorTables::colorNames()
{
    QStringList names;
    for (const char* name : g_strColorName)
        names << QString::fromLatin1(name);
    // The order matters because a name's position is the index other tables use, for example
    // Orange at 4 and L_Magent at 11.
    QCOMPARE(names, (QStringList{"Cyan", "Magent", "Yellow", "Black", "Orange", "Red", "Blue", "L_Black", "Green",
                                 "F_Red", "L_Cyan", "L_Magent"}));
    // The table spells magenta short; the full word and other cases match nothing.
    QCOMPARE(ColorIndex(QStringLiteral("Magenta")), -1);
    QCOMPARE(ColorIndex(QStringLiteral("cyan")), -1);
    // L_Magent is the last of the twelve names.
    QCOMPARE(ColorIndex(QStringLiteral("L_Magent")), 11);
}

// Each row names a colour and its plain, highlighted and empty barrel pictures.
void TestColorTables::barrelPictures_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("empty");

    QTest::newRow("cyan") << "Cyan" << ":/background/C.bmp" << ":/background/c_h.bmp" << ":/background/c_n.bmp";
    QTest::newRow("orange") << "Orange" << ":/background/OR.bmp" << ":/background/or_h.bmp" << ":/background/or_n.bmp";
    QTest::newRow("light black") << "L_Black" << ":/background/Lk.bmp" << ":/background/lk_h.bmp"
                                 << ":/background/lk_n.bmp";
    QTest::newRow("green") << "Green" << ":/background/g.bmp" << ":/background/g_h.bmp" << ":/background/g_n.bmp";
    // The light colours have pictures of their own only when plain.
    QTest::newRow("light cyan") << "L_Cyan" << ":/background/LC.bmp" << ":/background/c_h.bmp"
                                << ":/background/c_n.bmp";
    // Light magenta, like light cyan, borrows its highlighted and empty pictures from the full
    // colour, here m_h and m_n.
    QTest::newRow("light magenta") << "L_Magent" << ":/background/lm.bmp" << ":/background/m_h.bmp"
                                   << ":/background/m_n.bmp";
}

void TestColorTables::barrelPictures()
{
    QFETCH(QString, color);
    QFETCH(QString, plain);
    QFETCH(QString, high);
    QFETCH(QString, empty);

    // The picture table holds three entries per colour, starting at 3 * j. For example, Orange has
    // j = 4, so its pictures are entries 12, 13 and 14.
    const int j = ColorIndex(color);
    QVERIFY(j >= 0);
    QCOMPARE(QString::fromLatin1(g_strColorBmp[3 * j]), plain);
    QCOMPARE(QString::fromLatin1(g_strColorBmp[3 * j + 1]), high);
    QCOMPARE(QString::fromLatin1(g_strColorBmp[3 * j + 2]), empty);
    // Whatever the row, the table's last entry is the null picture.
    QCOMPARE(QString::fromLatin1(g_strColorBmp[kColorBmpCount - 1]), QStringLiteral(":/background/null.bmp"));
}

void TestColorTables::channelNames()
{
    QStringList names;
    for (const char* name : g_strChannelName)
        names << QString::fromLatin1(name);
    // There are thirteen channels, in an order of their own that does not follow the colour names.
    QCOMPARE(names, (QStringList{"C", "M", "Y", "K", "W1", "W2", "V1", "V2", "B", "Lk", "G", "Fr", "W"}));
}

void TestColorTables::smallTables()
{
    // Entry i holds the text of i + 1, so the first head is "1".
    for (int i = 0; i < kHeadNumberCount; ++i)
        QCOMPARE(QString::fromLatin1(g_strHeadNumber[i]), QString::number(i + 1));
    QCOMPARE(QString::fromLatin1(g_strSideSuffix[0]), QStringLiteral("_l"));
    QCOMPARE(QString::fromLatin1(g_strSideSuffix[1]), QStringLiteral("_r"));
    QCOMPARE(QString::fromLatin1(g_strColorIcon[0]), QStringLiteral(":/icon/Resources/images/color_c.png"));
    QCOMPARE(QString::fromLatin1(g_strColorIcon[6]), QStringLiteral(":/icon/Resources/images/spotor.png"));
    // Icons 8 and 12 are the same picture path.
    QCOMPARE(QString::fromLatin1(g_strColorIcon[8]), QString::fromLatin1(g_strColorIcon[12]));
}

void TestColorTables::everyPictureExists()
{
    // A path that is missing from the resources, or that cannot be decoded, gives a null QImage.
    // The path is then reported as the failure message.
    for (const char* path : g_strColorBmp)
        QVERIFY2(!QImage(QString::fromLatin1(path)).isNull(), path);
    for (const char* path : g_strColorIcon)
        QVERIFY2(!QImage(QString::fromLatin1(path)).isNull(), path);
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestColorTables)
#include "tst_jobpage_colors.moc"
