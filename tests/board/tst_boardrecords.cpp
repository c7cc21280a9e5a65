// The board's records as the pages and the print preparation read and write them.
#include <QtTest>

#include <functional>

#include "BoardTestSupport.h"

using namespace boardtest;

namespace {

using Call = std::function<int(unsigned char* buffer)>;

// Every read the program makes, with a buffer large enough for it.
struct Read {
    // The first word of the name is also the fault name used by the fault rows.
    const char* name;
    // Bytes the test buffer gets. It is filled with 0xAB before the read.
    std::size_t size;
    // Returns the read's result: 1 on success, 0 when refused.
    Call call;
};

// Builds the same seven reads each time, so data rows can refer to them by index.
std::vector<Read> reads()
{
    return {
        {"GetBoardSetting", sizeof(_BOARD_SETTING),
         [](unsigned char* b) { return GetBoardSetting(reinterpret_cast<_BOARD_SETTING*>(b)); }},
        {"GetBoardData", JP_BOARD_DATA_SIZE, [](unsigned char* b) { return GetBoardData(0, b, JP_BOARD_DATA_SIZE); }},
        {"GetUserSetInfo", sizeof(_USER_SET_INFO),
         [](unsigned char* b) { return GetUserSetInfo(reinterpret_cast<_USER_SET_INFO*>(b)); }},
        {"GetPrinterSetting_API", sizeof(_PRINTER_SETTING),
         [](unsigned char* b) { return GetPrinterSetting_API(reinterpret_cast<_PRINTER_SETTING*>(b)); }},
        {"GetRealTimeInfo2", sizeof(_REALTIME_INFO) * JP_MAX_HEADS + sizeof(int),
         [](unsigned char* b) {
             // The head records fill the buffer first, and the count int follows right after the
             // last of the JP_MAX_HEADS records.
             return GetRealTimeInfo2(reinterpret_cast<_REALTIME_INFO*>(b),
                                     reinterpret_cast<int*>(b + sizeof(_REALTIME_INFO) * JP_MAX_HEADS), 32);
         }},
        {"GetUVStatus", sizeof(unsigned), [](unsigned char* b) { return GetUVStatus(reinterpret_cast<unsigned*>(b)); }},
        {"SetGetBoardGrayMap read", 4 + sizeof(int),
         [](unsigned char* b) { return SetGetBoardGrayMap(b, reinterpret_cast<int*>(b + 4), JP_GRAYMAP_READ); }},
    };
}

}  // namespace

// Each test starts on a freshly started simulated board and checks what the exported get and set
// calls return or store. Stored contents are inspected through jpsim::record and jpsim::values.
class BoardRecordsTest : public QObject {
    Q_OBJECT

private:
    // Collects board messages. It is cleared and handed to startBoard for every test.
    Recorder rec;

private slots:
    void init()
    {
        rec.clear();
        // Every test starts on a running board with default configuration. Tests that need another
        // board close this one and start their own.
        startBoard(rec);
    }
    void cleanup()
    {
        SystemClose();
        jpsim::reset();
    }

    // Each page starts cleanly on a new board.
    void firstRunRecords()
    {
        _BOARD_SETTING bs;
        std::memset(&bs, 0, sizeof bs);
        QCOMPARE(GetBoardSetting(&bs), 1);
        QCOMPARE(bs.nValidMark, JP_BOARD_SETTING_VALID_MARK);
        QCOMPARE(bs.nPrintResolution, 720u);
        QCOMPARE(bs.nGratingResolution, 720u);
        QCOMPARE(int(bs.nColorNum), 4);
        QCOMPARE(int(bs.nGroupNum), 1);
        QCOMPARE(int(bs.nHeadBoardNum), 1);
        // One adapter port, bit 0.
        QCOMPARE(int(bs.nAdapterPorts), 0x01);
        QCOMPARE(int(bs.nWidth), 32);
        QCOMPARE(int(bs.nEncoder), 1);

        _BOARD_DATA bd;
        QCOMPARE(GetBoardData(0, &bd, sizeof bd), 1);
        QCOMPARE(bd.nYResolution, 1200u);
        QCOMPARE(bd.fDoubleYRatio, 1.0f);
        QCOMPARE(int(bd.ucCorrectionBias), 0);

        _USER_SET_INFO us;
        QCOMPARE(GetUserSetInfo(&us), 1);
        QCOMPARE(us.nValidMark, JP_USER_SET_VALID_MARK);
        QCOMPARE(int(us.nInkSupplyOvertime), 0);

        // Map bytes and out are preset to 9 and 7, so the read must overwrite both to reach 02 01
        // 02 03 and 0.
        unsigned char map[4] = {9, 9, 9, 9};
        int out = 7;
        QCOMPARE(SetGetBoardGrayMap(map, &out, JP_GRAYMAP_READ), 1);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(map), 4), QByteArray("\x02\x01\x02\x03", 4));
        QCOMPARE(out, 0);

        // Starts at 123, so the 0 must come from the read.
        unsigned uv = 123;
        QCOMPARE(GetUVStatus(&uv), 1);
        QCOMPARE(uv, 0u);

        _PRINTER_SETTING ps;
        // Filled with 0xEE and then compared with all zeros: a new board's printer setting is
        // entirely zero.
        std::memset(&ps, 0xEE, sizeof ps);
        QCOMPARE(GetPrinterSetting_API(&ps), 1);
        _PRINTER_SETTING zero;
        std::memset(&zero, 0, sizeof zero);
        QCOMPARE(std::memcmp(&ps, &zero, sizeof ps), 0);

        // A new board reports four heads, Head1 to Head4, at 40 degrees set and 25 current.
        _REALTIME_INFO heads[JP_MAX_HEADS];
        std::memset(heads, 0, sizeof heads);
        int count = 0;
        QCOMPARE(GetRealTimeInfo2(heads, &count, 12), 1);
        QCOMPARE(count, 4);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(QString(heads[i].szHeadName), QString("Head%1").arg(i + 1));
            QCOMPARE(heads[i].nVoltageNum, 4);
            QCOMPARE(heads[i].fSetTemperature, 40.0f);
            QCOMPARE(heads[i].fCurTemperature, 25.0f);
            QCOMPARE(heads[i].fAdjustVoltage[3], 0.0f);
            QCOMPARE(heads[i].fBaseVoltage[3], 20.0f);
            // Only the four voltages named by nVoltageNum are set. Index 4 stays 0.
            QCOMPARE(heads[i].fBaseVoltage[4], 0.0f);
        }
    }

    // A read that fails leaves the caller's buffer exactly as it was: the factory page then sees
    // print resolution 0 and the machine-control page its read failure.
    void failedReadLeavesBufferUntouched_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("state");
        // Seven reads times four states gives 28 rows.
        const auto all = reads();
        for (int i = 0; i < int(all.size()); ++i) {
            for (const char* state : {"off line", "booting", "closed", "fault"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(all[i].name, state))) << i << QString(state);
        }
    }

    void failedReadLeavesBufferUntouched()
    {
        QFETCH(int, index);
        QFETCH(QString, state);
        const Read r = reads().at(index);
        if (state == "off line") {
            jpsim::setLink(false);
        } else if (state == "booting") {
            SystemClose();
            jpsim::Config cfg;
            // A 3,000 ms boot, so the read arrives while the board is still booting.
            cfg.bootMs = 3000;
            startBoard(rec, &cfg);
        } else if (state == "closed") {
            SystemClose();
        } else {
            // Injects a fault named by the call's first word. For example, "SetGetBoardGrayMap
            // read" becomes "SetGetBoardGrayMap".
            QVERIFY(jpsim::injectFault(QString(r.name).section(' ', 0, 0).toStdString(), 0));
        }
        std::vector<unsigned char> buffer(r.size, 0xAB);
        const auto before = buffer;
        QCOMPARE(r.call(buffer.data()), 0);
        // The whole buffer, including bytes past any header, must still be 0xAB.
        QVERIFY(buffer == before);
    }

    void writesRefusedOffLineChangeNothing()
    {
        _BOARD_SETTING bs;
        QCOMPARE(GetBoardSetting(&bs), 1);
        const _BOARD_SETTING original = bs;
        // The change meant to be refused: 360 instead of the stored resolution.
        bs.nPrintResolution = 360;
        jpsim::setLink(false);
        // With the link down every write returns 0, whether setting, UV status, speed or language.
        QCOMPARE(SetBoardSetting(&bs), 0);
        QCOMPARE(SetUVStatus(1u << 20), 0);
        QCOMPARE(WriteSpeed(100), 0);
        QCOMPARE(SetLanguage(0), 0);
        jpsim::setLink(true);
        _BOARD_SETTING now;
        jpsim::record(now);
        // The stored board setting still equals the one read before the refused write.
        QCOMPARE(std::memcmp(&now, &original, sizeof now), 0);
        QCOMPARE(jpsim::values().uvStatus, 0u);
        QCOMPARE(jpsim::values().fireHz, 0);
    }

    // Two pages read-modify-write the same 48-byte record on their own.
    void boardDataReadModifyWrite_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        // Only index 0 with a length from 1 to 48 is accepted. Index 1, length 0, 49 or negative
        // is refused.
        QTest::newRow("whole record") << 0 << 48 << 1;
        QTest::newRow("first byte") << 0 << 1 << 1;
        QTest::newRow("index 1") << 1 << 48 << 0;
        QTest::newRow("length 0") << 0 << 0 << 0;
        QTest::newRow("length 49") << 0 << 49 << 0;
        QTest::newRow("negative length") << 0 << -1 << 0;
    }

    void boardDataReadModifyWrite()
    {
        QFETCH(int, index);
        QFETCH(int, length);
        QFETCH(int, expected);
        // 64 bytes, so the length-49 row has enough bytes to pass in.
        unsigned char original[64];
        QCOMPARE(GetBoardData(0, original, 48), 1);
        unsigned char data[64];
        // The pattern byte 0x5A shows exactly which record bytes a write replaced.
        std::memset(data, 0x5A, sizeof data);
        QCOMPARE(SetBoardData(index, data, length), expected);
        unsigned char after[64];
        std::memset(after, 0, sizeof after);
        QCOMPARE(GetBoardData(0, after, 48), 1);
        // After an accepted write, only the first length bytes are 0x5A. With length 1, only byte
        // 0 changes and bytes 1 to 47 keep their old values.
        for (int i = 0; i < 48; ++i) {
            const bool written = expected && i < length;
            QCOMPARE(int(after[i]), written ? 0x5A : int(original[i]));
        }
        // A read with the same index and length is accepted or refused like the write. A refused
        // read leaves 0x11 in place.
        std::memset(after, 0x11, sizeof after);
        QCOMPARE(GetBoardData(index, after, length), expected);
        if (!expected) QCOMPARE(int(after[0]), 0x11);
    }

    void recordsRoundTrip()
    {
        _BOARD_SETTING bs;
        QCOMPARE(GetBoardSetting(&bs), 1);
        bs.nPrintResolution = 600;
        bs.unFlags |= JP_BOARD_FLAG_Z_MEASURING;
        bs.reserved101[5] = 0x77;   // bytes the page does not know pass through
        QCOMPARE(SetBoardSetting(&bs), 1);
        _BOARD_SETTING back;
        std::memset(&back, 0, sizeof back);
        QCOMPARE(GetBoardSetting(&back), 1);
        // The whole record, including the set flag and unknown bytes, comes back unchanged.
        QCOMPARE(std::memcmp(&back, &bs, sizeof bs), 0);

        _USER_SET_INFO us;
        QCOMPARE(GetUserSetInfo(&us), 1);
        us.nInkSupplyOvertime = JP_USER_SET_INK_SUPPLY_ON;
        QCOMPARE(SetUserSetInfo(&us), 1);
        _USER_SET_INFO usBack;
        QCOMPARE(GetUserSetInfo(&usBack), 1);
        QCOMPARE(usBack.nInkSupplyOvertime, JP_USER_SET_INK_SUPPLY_ON);

        // Command 15 reads the record, changes one byte and writes it back.
        _PRINTER_SETTING ps;
        std::memset(&ps, 0, sizeof ps);
        // jp_put writes at a byte offset into the record, so fields can be set without named
        // members.
        jp_put<float>(ps, jp_ps::fPaperWidth, 63.5f);
        jp_put<std::uint8_t>(ps, jp_ps::layerNum, 3);
        ps.head[4] = 0x42;   // a range the engine never writes
        QCOMPARE(SetPrinterSetting_API(&ps), 1);
        _PRINTER_SETTING block;
        std::memset(&block, 0, sizeof block);
        QCOMPARE(GetPrinterSetting_API(&block), 1);
        QCOMPARE(std::memcmp(&block, &ps, sizeof ps), 0);
        // Only bSprayWhileIdle changes. The earlier paper width and head byte must survive the
        // second write.
        jp_put<std::uint8_t>(block, jp_ps::bSprayWhileIdle, 1);
        QCOMPARE(SetPrinterSetting_API(&block), 1);
        _PRINTER_SETTING stored;
        jpsim::record(stored);
        QCOMPARE(jp_get<std::uint8_t>(stored, jp_ps::bSprayWhileIdle), std::uint8_t(1));
        QCOMPARE(jp_get<float>(stored, jp_ps::fPaperWidth), 63.5f);
        QCOMPARE(int(stored.head[4]), 0x42);

        _JOB_SETTING js{};
        js.bReversePrint = 1;
        QCOMPARE(SetSJobSetting(&js), 1);
        _SEVICE_SETTING ss{};
        ss.nReserved16 = 3;
        ss.Vsd2ToVsd3_ColorDeep = 2;
        QCOMPARE(SetSeviceSetting(&ss), 1);
        // Offsets 0 to 7, sent with 720. The simulator keeps the offsets and keeps 720 as
        // printSense.
        JP_UV_OFFSETS uv{};
        for (int i = 0; i < 8; ++i) uv.dist[i] = float(i);
        QCOMPARE(SetUVOffsetDistToFw(uv, 720.0f), 1);
        _WHITE_INK_CYCLE_PARAM wi{};
        wi.nCyclePeriodMs = 5000;
        wi.nStirInterval = 7;
        QCOMPARE(SetWhiteInkCycleParam(wi), 1);

        _JOB_SETTING jsBack;
        // Reads back what the board stored for each record set above.
        jpsim::record(jsBack);
        QCOMPARE(int(jsBack.bReversePrint), 1);
        _SEVICE_SETTING ssBack;
        jpsim::record(ssBack);
        QCOMPARE(int(ssBack.Vsd2ToVsd3_ColorDeep), 2);
        _WHITE_INK_CYCLE_PARAM wiBack;
        jpsim::record(wiBack);
        QCOMPARE(std::memcmp(&wiBack, &wi, sizeof wi), 0);
        const auto values = jpsim::values();
        QCOMPARE(values.uvOffsets.dist[7], 7.0f);
        QCOMPARE(values.printSense, 720.0f);

        // Null records are refused, not dereferenced.
        QCOMPARE(SetBoardSetting(nullptr), 0);
        QCOMPARE(GetPrinterSetting_API(nullptr), 0);
        QCOMPARE(SetSeviceSetting(nullptr), 0);
    }

    void valueRules_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("colour depth 0") << "depth" << 0 << 0;
        QTest::newRow("colour depth 1") << "depth" << 1 << 1;
        QTest::newRow("colour depth 2") << "depth" << 2 << 1;
        QTest::newRow("colour depth 3") << "depth" << 3 << 0;
        QTest::newRow("fire frequency -1") << "speed" << -1 << 0;
        QTest::newRow("fire frequency 0") << "speed" << 0 << 1;
        QTest::newRow("fire frequency 25000") << "speed" << 25000 << 1;
        QTest::newRow("fire frequency 25001") << "speed" << 25001 << 0;
        QTest::newRow("gray map depth 0") << "gray" << 0 << 0;
        QTest::newRow("gray map depth 1") << "gray" << 1 << 1;
        QTest::newRow("gray map depth 2") << "gray" << 2 << 1;
        QTest::newRow("gray map depth 3") << "gray" << 3 << 0;
        QTest::newRow("gray map mode 2") << "graymode" << 2 << 0;
    }

    void valueRules()
    {
        QFETCH(QString, call);
        QFETCH(int, value);
        QFETCH(int, expected);
        // Snapshot, so a refused call can be shown to leave the old value.
        const auto before = jpsim::values();
        if (call == "depth") {
            QCOMPARE(SetOutputColorDeep(static_cast<unsigned char>(value)), expected);
            QCOMPARE(jpsim::values().colorDepth, expected ? value : before.colorDepth);
        } else if (call == "speed") {
            QCOMPARE(WriteSpeed(value), expected);
            QCOMPARE(jpsim::values().fireHz, expected ? value : before.fireHz);
        } else {
            // The row's value becomes the first map byte, and the other three are fixed.
            unsigned char map[4] = {static_cast<unsigned char>(value), 3, 0, 1};
            int out = 99;
            // The graymode row passes its value both as the first map byte and as the mode, and
            // mode 2 is refused.
            QCOMPARE(SetGetBoardGrayMap(map, &out, call == "gray" ? JP_GRAYMAP_WRITE : value), expected);
            // out is 0 after both accepted and refused calls, although it started at 99.
            QCOMPARE(out, 0);
            const auto after = jpsim::values();
            // An accepted write stores the four bytes as given. A refused one leaves the old map.
            if (expected)
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(after.grayMap), 4), QByteArray(reinterpret_cast<char*>(map), 4));
            else
                QCOMPARE(std::memcmp(after.grayMap, before.grayMap, 4), 0);
        }
    }

    // The calibration page uses the result as the new step; it works in any state.
    void stepRevise_data()
    {
        QTest::addColumn<float>("fineTune");
        QTest::addColumn<int>("pass");
        QTest::addColumn<bool>("firstPass");
        QTest::addColumn<bool>("block");
        QTest::addColumn<int>("expected");
        // First pass is nStepPerHead plus the rounded tune, so 2.6 gives 1000 + 3.
        QTest::newRow("first pass") << 0.0f << 1 << true << true << 1000;
        QTest::newRow("first pass, tune 2.6") << 2.6f << 1 << true << true << 1003;
        // Pass n uses nPassStepArray[n - 1]. Pass 3 gives 2002, and -2.5 rounds to -3 for 1999.
        QTest::newRow("pass 3, tune -2.5") << -2.5f << 3 << false << true << 2002 - 3;
        QTest::newRow("pass 108") << 1.0f << 108 << false << true << 2107 + 1;
        // Passes outside 1 to 108 fall back to nStepPerHead, 1000.
        QTest::newRow("pass 109 uses the head step") << 0.0f << 109 << false << true << 1000;
        QTest::newRow("pass 0 uses the head step") << 0.0f << 0 << false << true << 1000;
        // Without a block only the rounded tune is returned: 4.
        QTest::newRow("no block") << 4.0f << 2 << false << false << 4;
        // A NaN tune is ignored, leaving the head step 1000.
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 1 << true << true << 1000;
    }

    void stepRevise()
    {
        QFETCH(float, fineTune);
        QFETCH(int, pass);
        QFETCH(bool, firstPass);
        QFETCH(bool, block);
        QFETCH(int, expected);
        _CALIBRATION_SETTING cs;
        std::memset(&cs, 0, sizeof cs);
        cs.nStepPerHead = 1000;
        // Entries 0 to 107 hold 2000 to 2107.
        for (int i = 0; i < 108; ++i) cs.nPassStepArray[i] = 2000 + i;
        QCOMPARE(GetStepReviseValue(fineTune, pass, block ? &cs : nullptr, firstPass), expected);
        // The same result after SystemClose shows the calculation needs no running board.
        SystemClose();
        QCOMPARE(GetStepReviseValue(fineTune, pass, block ? &cs : nullptr, firstPass), expected);
    }

    void headRows()
    {
        QCOMPARE(GetRowNum(), 1);
        // The default single row carries colour mask 0xF. Rows outside the count, including -1,
        // report 0.
        QCOMPARE(GetRowColor(0), std::uint64_t(0xF));
        QCOMPARE(GetRowColor(1), std::uint64_t(0));
        QCOMPARE(GetRowColor(-1), std::uint64_t(0));
        SystemClose();
        jpsim::Config cfg;
        cfg.rows = 2;
        // A 64-bit mask with bits above 32, so a truncated mask would not compare equal.
        cfg.rowColor = 0xFF0000000FULL;
        startBoard(rec, &cfg);
        QCOMPARE(GetRowNum(), 2);
        QCOMPARE(GetRowColor(1), std::uint64_t(0xFF0000000FULL));
        jpsim::setLink(false);
        // Off line the row count reads as 0.
        QCOMPARE(GetRowNum(), 0);
    }

    void recordLayoutHelpers()
    {
        _PRINTER_SETTING ps;
        std::memset(&ps, 0, sizeof ps);
        jp_put<std::int16_t>(ps, jp_ps::fMeasureSpeedZ, -2);
        jp_put<std::int32_t>(ps, jp_ps::nEnablelayer, 0x01020304);
        _LAYER_SETTING layer{};
        layer.nEnableLine = 7;
        std::memcpy(reinterpret_cast<unsigned char*>(&ps) + jp_ps::layer(7), &layer, sizeof layer);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&ps);
        // -2 stored as FE FF at 3976 shows fMeasureSpeedZ sits at that offset in little-endian
        // order.
        QCOMPARE(int(bytes[3976]), 0xFE);
        QCOMPARE(int(bytes[3977]), 0xFF);
        // The low byte 04 of 0x01020304 lands at 4472, so nEnablelayer starts there, low byte
        // first.
        QCOMPARE(int(bytes[4472]), 0x04);
        // Layers are 60 bytes apart from 3992, and nEnableLine is byte 58 of a layer. For layer 7
        // that is 3992 + 420 + 58 = 4470.
        QCOMPARE(int(bytes[3992 + 60 * 7 + 58]), 7);
        ps.calibration.cells[1][2].SpdRevise = 5;
        // The cell offset plus 128 reaches SpdRevise from the calibration block's start.
        QCOMPARE(jp_get<std::int32_t>(&ps.calibration, jp_calibration_cell_offset(1, 2) + 128), 5);
        // The same int seen from the start of the whole setting, at 16 + 700 + 528 + 264 + 128 =
        // 1636.
        QCOMPARE(jp_get<std::int32_t>(ps, 16 + 700 + 528 + 264 + 128), 5);
    }
};

// Runs the tests without a GUI event loop.
QTEST_GUILESS_MAIN(BoardRecordsTest)
#include "tst_boardrecords.moc"
