/*
 * Tests two records. _stuTransParam carries a typed payload plus four result words and a sequence
 * number; _JOB_INFO holds a job's settings. For _stuTransParam, Init allocates count zeroed
 * elements of a kind (0 doubles, 1 ints, 2 bytes, 3 pointers, as used here). The typed getters and
 * setters succeed only when the current kind matches and the element lies inside the allocated
 * payload. SetResult keeps the first nonzero code per word. Re-running Init replaces the payload
 * and clears the results, while Release frees the payload. For _JOB_INFO, the tests pin its
 * defaults and show that a copy stays apart from later changes to its source.
 */
#include "JobInfo.h"
#include "TransParam.h"

#include <QtTest>

#include <memory>

class RecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initGivesZeroedPayloadOfEachKind_data();
    void initGivesZeroedPayloadOfEachKind();
    void accessorsRefuseWithoutChange_data();
    void accessorsRefuseWithoutChange();
    void reinitDropsOldPayloadAndResultsButKeepsSeqNo();
    void firstFailureIsKept();
    void resultIndexOutsideWordsIsRefused();
    void changedFieldsCannotReachPastPayload();
    void negativeCountGivesNoPayload();
    void deletingRecordLeavesPointedJobAlive();
    void jobDefaultsToCalibrationAndCopiesDeeply();
};

void RecordsTest::initGivesZeroedPayloadOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::newRow("doubles") << 0 << 3;
    QTest::newRow("ints") << 1 << 5;
    QTest::newRow("bytes") << 2 << 7;
    QTest::newRow("pointers") << 3 << 2;
}

void RecordsTest::initGivesZeroedPayloadOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    // Each case builds a fresh record, so nothing carries over between rows.
    _stuTransParam p;
    QVERIFY(p.Init(count, kind));
    QCOMPARE(p.nDataType, kind);
    QCOMPARE(p.nDataCount, count);
    QVERIFY(p.pData != nullptr);
    for (int i = 0; i < count; ++i) {
        double d = -1;
        int n = -1;
        void* ptr = &n;
        if (kind == 0) {
            QVERIFY(p.GetDouble(&d, i));
            QCOMPARE(d, 0.0);
        } else if (kind == 1) {
            QVERIFY(p.GetInt(&n, i));
            QCOMPARE(n, 0);
        } else if (kind == 3) {
            QVERIFY(p.GetPointer(&ptr, i));
            QCOMPARE(ptr, nullptr);
        } else {
            // The byte kind has no typed accessor, so its elements are checked through the raw
            // payload.
            QCOMPARE(static_cast<unsigned char*>(p.pData)[i], 0);
        }
    }
    // Round trip through the matching setter, last element.
    if (kind == 0) {
        QVERIFY(p.SetDouble(2.5, count - 1));
        double d = 0;
        QVERIFY(p.GetDouble(&d, count - 1));
        QCOMPARE(d, 2.5);
    } else if (kind == 1) {
        QVERIFY(p.SetInt(-7, count - 1));
        int n = 0;
        QVERIFY(p.GetInt(&n, count - 1));
        QCOMPARE(n, -7);
    } else if (kind == 3) {
        int target = 0;
        QVERIFY(p.SetPointer(&target, count - 1));
        void* ptr = nullptr;
        QVERIFY(p.GetPointer(&ptr, count - 1));
        QCOMPARE(ptr, static_cast<void*>(&target));
    }
}

// Every accessor on every record that does not hold its kind at that index: false, and
// neither the out value nor the payload changes.
void RecordsTest::accessorsRefuseWithoutChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("accessor");

    // Count 0 allocates no payload, so every accessor must refuse, whatever the kind.
    QTest::newRow("no payload: GetInt") << 1 << 0 << 0 << "GetInt";
    QTest::newRow("no payload: SetInt") << 1 << 0 << 0 << "SetInt";
    QTest::newRow("no payload: GetDouble") << 1 << 0 << 0 << "GetDouble";
    QTest::newRow("no payload: GetPointer") << 1 << 0 << 0 << "GetPointer";
    QTest::newRow("doubles: GetInt") << 0 << 2 << 0 << "GetInt";
    QTest::newRow("doubles: SetInt") << 0 << 2 << 0 << "SetInt";
    QTest::newRow("doubles: GetPointer") << 0 << 2 << 0 << "GetPointer";
    QTest::newRow("ints: GetDouble") << 1 << 2 << 0 << "GetDouble";
    QTest::newRow("ints: SetDouble") << 1 << 2 << 0 << "SetDouble";
    QTest::newRow("ints: SetPointer") << 1 << 2 << 0 << "SetPointer";
    QTest::newRow("pointers: GetInt") << 3 << 2 << 0 << "GetInt";
    QTest::newRow("bytes: GetInt") << 2 << 8 << 0 << "GetInt";
    QTest::newRow("bytes: SetDouble") << 2 << 8 << 0 << "SetDouble";
    // Index 2 in a two-element payload is one past the end; rows with -1 cover the low side.
    QTest::newRow("doubles: GetDouble at count") << 0 << 2 << 2 << "GetDouble";
    QTest::newRow("doubles: SetDouble at count") << 0 << 2 << 2 << "SetDouble";
    QTest::newRow("ints: GetInt at -1") << 1 << 2 << -1 << "GetInt";
    QTest::newRow("ints: SetInt at count") << 1 << 2 << 2 << "SetInt";
    QTest::newRow("pointers: GetPointer at count") << 3 << 1 << 1 << "GetPointer";
    QTest::newRow("pointers: SetPointer at -1") << 3 << 1 << -1 << "SetPointer";
    // Kinds outside 0..3 must give no payload. The check at the end of the test body confirms
    // this.
    QTest::newRow("kind 9: GetInt") << 9 << 5 << 0 << "GetInt";
    QTest::newRow("kind 9: SetDouble") << 9 << 5 << 0 << "SetDouble";
    QTest::newRow("kind -1: SetPointer") << -1 << 5 << 0 << "SetPointer";
}

void RecordsTest::accessorsRefuseWithoutChange()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, accessor);

    _stuTransParam p;
    // Init's result is ignored because the unknown kinds are built here too.
    p.Init(count, kind);
    // The payload is snapshotted at 4 bytes per int, 1 per byte and 8 otherwise, so any write by a
    // refused setter would show.
    const QByteArray before = p.pData ? QByteArray(static_cast<const char*>(p.pData),
                                                   p.nDataCount * (kind == 1 ? 4 : kind == 2 ? 1 : 8))
                                      : QByteArray();

    int n = 1234;
    double d = 12.34;
    int target = 0;
    void* ptr = &target;
    bool ok = true;
    if (accessor == "GetInt")
        ok = p.GetInt(&n, index);
    else if (accessor == "SetInt")
        ok = p.SetInt(99, index);
    else if (accessor == "GetDouble")
        ok = p.GetDouble(&d, index);
    else if (accessor == "SetDouble")
        ok = p.SetDouble(9.9, index);
    else if (accessor == "GetPointer")
        ok = p.GetPointer(&ptr, index);
    else if (accessor == "SetPointer")
        ok = p.SetPointer(&target, index);
    else
        QFAIL("unknown accessor");

    QVERIFY(!ok);
    // Out values keep their starting values, so a refused getter must not write to its output
    // either.
    QCOMPARE(n, 1234);
    QCOMPARE(d, 12.34);
    QCOMPARE(ptr, static_cast<void*>(&target));
    if (p.pData)
        QCOMPARE(QByteArray(static_cast<const char*>(p.pData), before.size()), before);
    if (kind < 0 || kind > 3)
        QCOMPARE(p.pData, nullptr);
}

void RecordsTest::reinitDropsOldPayloadAndResultsButKeepsSeqNo()
{
    _stuTransParam p;
    QVERIFY(p.Init(4, 1));
    QVERIFY(p.SetInt(11, 0));
    QVERIFY(p.SetInt(44, 3));
    p.SetSeqNo(17);
    // Results 4000..4003 go into every word, so the zeros checked after re-Init can only come from
    // clearing.
    for (int w = 0; w < 4; ++w)
        p.SetResult(w, 4000 + w);

    QVERIFY(p.Init(6, 1));
    QCOMPARE(p.nDataCount, 6);
    for (int i = 0; i < 6; ++i) {
        int v = -1;
        QVERIFY(p.GetInt(&v, i));
        QCOMPARE(v, 0);
    }
    for (int w = 0; w < 4; ++w)
        QCOMPARE(p.GetResult(w), 0);
    // The sequence number survives Init, unlike the payload and the results.
    QCOMPARE(p.GetSeqNo(), 17);

    // Re-init to a different kind: the new kind rules the accessors.
    QVERIFY(p.Init(2, 0));
    int v = 0;
    QVERIFY(!p.GetInt(&v, 0));
    double d = -1;
    QVERIFY(p.GetDouble(&d, 1));
    QCOMPARE(d, 0.0);

    // After Release the payload is gone and the count is 0, so every index is out of range.
    p.Release();
    QCOMPARE(p.pData, nullptr);
    QCOMPARE(p.nDataCount, 0);
    QVERIFY(!p.GetDouble(&d, 0));
}

void RecordsTest::firstFailureIsKept()
{
    _stuTransParam p;
    p.Init(0, 1);
    QVERIFY(p.SetResult(0, 4003));
    // The call reports success even though the stored code stays 4003: the first nonzero code
    // wins.
    QVERIFY(p.SetResult(0, 4004));
    QCOMPARE(p.GetResult(0), 4003);
    // Storing 0 does not clear a recorded failure.
    QVERIFY(p.SetResult(0, 0));
    QCOMPARE(p.GetResult(0), 4003);
    // The other words are independent of word 0.
    QCOMPARE(p.GetResult(1), 0);
    QVERIFY(p.SetResult(3, 501));
    QCOMPARE(p.GetResult(3), 501);
    QCOMPARE(p.GetResult(0), 4003);
    // A success stored first leaves the word open for the first real failure.
    _stuTransParam q;
    q.Init(0, 1);
    // Storing 0 into an empty word leaves it 0, so the later 4010 is the first failure and is
    // kept.
    q.SetResult(0, 0);
    q.SetResult(0, 4010);
    QCOMPARE(q.GetResult(0), 4010);
}

void RecordsTest::resultIndexOutsideWordsIsRefused()
{
    _stuTransParam p;
    p.Init(0, 1);
    // There are four words, 0..3. Indexes 4 and -1 are refused on write and read back as 0.
    QVERIFY(!p.SetResult(4, 4003));
    QVERIFY(!p.SetResult(-1, 4003));
    QCOMPARE(p.GetResult(4), 0);
    QCOMPARE(p.GetResult(-1), 0);
    for (int w = 0; w < 4; ++w)
        QCOMPARE(p.GetResult(w), 0);
}

// The fields are public; a caller that rewrites the kind or the count by hand must still not
// reach past the allocated payload (the sanitizers report it if it does).
void RecordsTest::changedFieldsCannotReachPastPayload()
{
    _stuTransParam p;
    // 2 ints of 4 bytes each make an 8-byte payload. The checks below depend on that size, not on
    // the fields.
    QVERIFY(p.Init(2, 1)); // 8 bytes
    p.nDataType = 0;       // claims doubles
    double d = 0;
    QVERIFY(p.GetDouble(&d, 0)); // bytes 0..7 exist
    // Double 1 would need bytes 8..15, past the payload, so it is refused even though nDataCount
    // says 2.
    QVERIFY(!p.GetDouble(&d, 1));
    QVERIFY(!p.SetDouble(1.0, 1));

    p.nDataType = 1;
    p.nDataCount = 100; // claims more elements
    // Int 2 needs bytes 8..11, outside the 8 bytes, so the claimed count of 100 does not widen the
    // bound. Int 1, at bytes 4..7, is still allowed.
    QVERIFY(!p.SetInt(5, 2));
    int v = 0;
    QVERIFY(!p.GetInt(&v, 50));
    QVERIFY(p.SetInt(5, 1));
}

void RecordsTest::negativeCountGivesNoPayload()
{
    _stuTransParam p;
    // A negative count still succeeds, but is treated as an empty payload.
    QVERIFY(p.Init(-3, 1));
    QCOMPARE(p.nDataCount, 0);
    QCOMPARE(p.pData, nullptr);
    int v = 0;
    QVERIFY(!p.GetInt(&v, 0));
}

void RecordsTest::deletingRecordLeavesPointedJobAlive()
{
    auto job = std::make_unique<_JOB_INFO>();
    job->FilePathName = QStringLiteral("/jobs/a.prn");
    auto* p = new _stuTransParam;
    p->Init(1, 3);
    QVERIFY(p->SetPointer(job.get(), 0));
    void* back = nullptr;
    QVERIFY(p->GetPointer(&back, 0));
    QCOMPARE(back, static_cast<void*>(job.get()));
    // Deleting the record does not delete the object its pointer element refers to; the job stays
    // owned by the unique_ptr.
    delete p;
    // Still a live object: the sanitizer would report a use after free here.
    QCOMPARE(job->FilePathName, QStringLiteral("/jobs/a.prn"));
}

void RecordsTest::jobDefaultsToCalibrationAndCopiesDeeply()
{
    _JOB_INFO def;
    QVERIFY(def.FilePathName.isEmpty());
    QVERIFY(def.ConcatenatedList.isEmpty());
    QCOMPARE(def.nJobType, 0);
    // The default kind is 0. JobTypeFilePrint, compared with 1 after the copy below, is a
    // different value.
    QVERIFY(def.nJobType != _JOB_INFO::JobTypeFilePrint);
    QCOMPARE(def.IsCopyPrt, false);
    QCOMPARE(def.Margin, 0.0);
    QCOMPARE(def.fYOrigin, 0.0);
    QCOMPARE(def.PrintMode, 0);
    QCOMPARE(def.YCycleTimes, 0);
    QCOMPARE(def.YCycleLength, 0.0);
    QCOMPARE(def.YCycleSpace, 0.0);
    QCOMPARE(def.XCopyNum, 0);
    QCOMPARE(def.YCopyNum, 0);
    QCOMPARE(def.XCopyGap, 0.0);
    QCOMPARE(def.YCopyGap, 0.0);

    _JOB_INFO job;
    job.FilePathName = QStringLiteral("/jobs/b.prt");
    job.nJobType = _JOB_INFO::JobTypeFilePrint;
    job.IsCopyPrt = true;
    job.XCopyNum = 2;
    job.YCopyNum = 3;
    job.XCopyGap = 25.4;
    job.ConcatenatedList.append(def);

    // Everything changed on job after this copy, the list included, must leave the copy as it was.
    _JOB_INFO copy = job;
    job.FilePathName = QStringLiteral("/jobs/changed.prt");
    job.ConcatenatedList.clear();
    job.XCopyNum = 9;
    QCOMPARE(copy.FilePathName, QStringLiteral("/jobs/b.prt"));
    QCOMPARE(copy.ConcatenatedList.size(), 1);
    QCOMPARE(copy.nJobType, 1);
    QCOMPARE(copy.IsCopyPrt, true);
    QCOMPARE(copy.XCopyNum, 2);
    QCOMPARE(copy.YCopyNum, 3);
    QCOMPARE(copy.XCopyGap, 25.4);
}

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
