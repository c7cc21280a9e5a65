/*
 * Checks the error texts of QErrorString: the single-code texts at the edges of their groups and
 * past the ends, the translation of the four result slots of a _stuTransParam into a main and a
 * detail text, the null-record case, and the reference count. Each test takes one reference in
 * init and gives it back in cleanup, which expects the count to reach zero. Every test therefore
 * starts from its own single reference and must balance any reference it adds.
 */
#include "QErrorString.h"
#include "TransParam.h"

#include <QtTest>

class TestErrorString : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainTextsAtTheEdges_data();
    void mainTextsAtTheEdges();
    void translateResultCodes_data();
    void translateResultCodes();
    void translateNullRecordLeavesTexts();
    void referenceCounting();

private:
    QErrorString* m_pErrors = nullptr;
};

void TestErrorString::init()
{
    m_pErrors = QErrorString::GetInstance();
    QVERIFY(m_pErrors);
}

void TestErrorString::cleanup()
{
    // A test that keeps an extra reference fails here, because Release returns the references
    // still held after its own.
    if (m_pErrors)
        QCOMPARE(m_pErrors->Release(), 0);
    m_pErrors = nullptr;
}

// Codes that fall between groups answer with the bare "\n--". Codes 0, -3 and 110 answer with the
// exception text, while 111 and above answer with the unknown-code text. The neighbouring rows,
// such as 9 and 10, 34 and 35, 109 and 110, and 110 and 111, pin each edge to one exact code.
void TestErrorString::mainTextsAtTheEdges_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const QString exception = QStringLiteral("error code is exception.");
    const QString unknown = QStringLiteral("--unknown error code");
    const QString none = QStringLiteral("\n--");
    QTest::newRow("1, first listed") << 1 << QStringLiteral("\n--Err: System has an error!");
    QTest::newRow("5, two lines") << 5
        << QStringLiteral("\n--Err: Image is out of range.\nPlease check the size of the image, Margin and pageHeader of printing.");
    QTest::newRow("9, end of first group") << 9 << QStringLiteral("\n--Err: RIP file has an error.");
    QTest::newRow("10, gap") << 10 << none;
    QTest::newRow("15, gap") << 15 << none;
    QTest::newRow("20, alarms start") << 20 << QStringLiteral("\n--Alarm: Carriage collision protector is still worked.");
    QTest::newRow("34, alarms end") << 34 << QStringLiteral("\n--Alarm: Belt cleaning sink is not in position.");
    QTest::newRow("35, gap") << 35 << none;
    QTest::newRow("44, head board end") << 44 << QStringLiteral("\n--Err: Print Head command is failed. -- of HCB");
    QTest::newRow("51, peripherals with act") << 51
        << QStringLiteral("\n--Err: Command of peripherals control board is failed. \n--Act: carriage up and down.");
    QTest::newRow("72, bare") << 72 << QStringLiteral("\n--Err:");
    QTest::newRow("73, gap") << 73 << none;
    QTest::newRow("88, motion end") << 88 << QStringLiteral("\n--Err: The movement is interrupted.");
    QTest::newRow("89, gap") << 89 << none;
    QTest::newRow("91, safety door") << 91 << QStringLiteral("\n--Alarm: The safety door is not closed.");
    QTest::newRow("103, data engine end") << 103 << QStringLiteral("\n--Err: The data Processing has an error.");
    QTest::newRow("109, last entry") << 109 << none;
    QTest::newRow("0") << 0 << exception;
    QTest::newRow("-3") << -3 << exception;
    QTest::newRow("110") << 110 << exception;
    QTest::newRow("111") << 111 << unknown;
    QTest::newRow("huge") << 1000000 << unknown;
}

void TestErrorString::mainTextsAtTheEdges()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(m_pErrors->GetErrorString(code), text);
}

// Slot 0 is read for the main text and slots 1 to 3 for the detail. A 255 in a slot adds nothing.
// For example, {91, 3, 7, 39} gives the safety-door alarm as the main text, and the three detail
// codes each add one "\n--" piece, the last one bare. A main code with no text, such as 150,
// instead gives "--Unknown error:" followed by all four codes.
void TestErrorString::translateResultCodes_data()
{
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("detail");
    QTest::newRow("unknown main, known first detail")
        << QVector<int>{150, 2, 0, 255} << QStringLiteral("--Unknown error: 150, 2, 0, 255\n")
        << QStringLiteral("\n--Job list's status accessing is failed.");
    QTest::newRow("no main, unknown details, known last")
        << QVector<int>{255, 11, 41, 1} << QString()
        << QStringLiteral("--unknown error code_1\n--unknown error code_2\n\n--communicate with head control board is failed");
    QTest::newRow("table sizes leave texts empty") << QVector<int>{110, 10, 40, 40} << QString() << QString();
    QTest::newRow("zeros and negatives leave texts empty") << QVector<int>{0, -1, 0, -7} << QString() << QString();
    QTest::newRow("all known") << QVector<int>{91, 3, 7, 39}
        << QStringLiteral("\n--Alarm: The safety door is not closed.")
        << QStringLiteral("\n--Creating work threads is failed.\n--DataBuilder memory allocated is failed.\n--");
    QTest::newRow("last table entries") << QVector<int>{109, 9, 39, 2} << QStringLiteral("\n--")
                                        << QStringLiteral("\n--\n--\n--");
    QTest::newRow("all skipped") << QVector<int>{255, 255, 255, 255} << QString() << QString();
}

// Both texts start as "old", so the rows that expect an empty text show that TranslateErrorCode
// replaces its outputs rather than appending to them or leaving them alone.
void TestErrorString::translateResultCodes()
{
    QFETCH(QVector<int>, codes);
    QFETCH(QString, main);
    QFETCH(QString, detail);

    _stuTransParam param;
    // The record must have its result slots set up before SetResult can fill slots 0 to 3.
    QVERIFY(param.Init(0, 1));
    for (int i = 0; i < 4; ++i)
        param.SetResult(i, codes[i]);
    QString strMain = QStringLiteral("old");
    QString strDetail = QStringLiteral("old");
    QVERIFY(m_pErrors->TranslateErrorCode(&param, strMain, strDetail));
    QCOMPARE(strMain, main);
    QCOMPARE(strDetail, detail);
}

// A null record makes TranslateErrorCode return false, and both texts keep the values they had
// before the call.
void TestErrorString::translateNullRecordLeavesTexts()
{
    QString strMain = QStringLiteral("main");
    QString strDetail = QStringLiteral("detail");
    const _stuTransParam* none = nullptr;
    QVERIFY(!m_pErrors->TranslateErrorCode(none, strMain, strDetail));
    QCOMPARE(strMain, QStringLiteral("main"));
    QCOMPARE(strDetail, QStringLiteral("detail"));
}

// A second GetInstance returns the same object and raises the count to 2. Each Release returns the
// count that is left. The object still answers after dropping back to 1.
void TestErrorString::referenceCounting()
{
    QErrorString* second = QErrorString::GetInstance();
    QCOMPARE(second, m_pErrors);
    QCOMPARE(second->Release(), 1);
    QCOMPARE(m_pErrors->GetErrorString(1), QStringLiteral("\n--Err: System has an error!"));
    QCOMPARE(m_pErrors->Release(), 0);
    // A release on a count of 0 never happens through a live pointer; a new instance is built.
    m_pErrors = QErrorString::GetInstance();
    QVERIFY(m_pErrors);
    // AddRef on the new instance returns 2, and the Release brings it back to 1, the one reference
    // that cleanup then releases to 0.
    QCOMPARE(m_pErrors->AddRef(), 2);
    QCOMPARE(m_pErrors->Release(), 1);
}

// QErrorString needs no widgets, so a QCoreApplication-based test main is enough here.
QTEST_GUILESS_MAIN(TestErrorString)
#include "tst_ui_errorstring.moc"
