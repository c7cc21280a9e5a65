// Job list file: after any file that loaded, a job added to each list is saved, and the saved
// file loads again with exactly the jobs the parser holds.

#include "FuzzProgramLog.h"
#include "PrnFileInfo.h"
#include "QPrnFileXMLParser.h"

#include <cstdint>

namespace {

// Flattens each job into one '|'-joined line so that whole lists can be compared as string lists.
// Every job starts with RIPSoft and its absolute path. Pending jobs then add their copy, cycle,
// margin, mode and total fields; finished jobs add their latest-printed amount, date and time.
// Numbers use 'g' with 17 digits, so a value read back from the file must match to full double
// precision, not just to a rounded text.
QStringList Describe(const QList<_PRNFILE_INFO>& jobs, bool pending)
{
    QStringList out;
    for (const _PRNFILE_INFO& j : jobs) {
        QStringList f {QString::number(j.RIPSoft), j.PrnFileInfo.absoluteFilePath()};
        if (pending) {
            for (double v : {double(j.IsCopyPrt), double(j.XCopyNum), double(j.YCopyNum), j.XCopyGap, j.YCopyGap,
                             double(j.YCycleByCopy), j.YCycleLength, double(j.YCycleTimes), j.YCycleSpace,
                             double(j.XCycleByCopy), j.XCycleLength, double(j.XCycleTimes), j.XCycleSpace, j.Margin,
                             double(j.PrintMode), j.TotalPrinted})
                f << QString::number(v, 'g', 17);
        } else {
            f << QString::number(j.LatestPrinted, 'g', 17) << j.PrintDate << j.PrintTime;
        }
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// The path comes from a hash of the input, so each input adds a job with a name of its own.
// XCopyNum and Margin follow the input size: 9 bytes give 9 copies and a margin of 3.
_PRNFILE_INFO NewJob(const QByteArray& input)
{
    _PRNFILE_INFO job;
    job.PrnFileInfo = QFileInfo(QStringLiteral("/jobs/") + QString::number(qHash(input)) + QStringLiteral(".prn"));
    job.RIPSoft = 0;
    job.XCopyNum = input.size();
    job.Margin = input.size() / 3.0;
    job.PrintMode = 4;
    job.LatestPrinted = 50.5;
    job.PrintDate = QStringLiteral("2024-01-02 ");
    job.PrintTime = QStringLiteral("03:04:05");
    return job;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Sets up the program folder and the log once for the whole run; the parser needs both before
    // Initialize.
    fuzz::ProgramWithLog();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // The input becomes the job list file at the place the parser reads from.
    FUZZ_CHECK(fuzz::WriteBytes(QPrnFileXMLParser::DefaultPath(), bytes));

    QList<_PRNFILE_INFO> pending, finished;
    QPrnFileXMLParser parser;
    // An input refused at start or at load is not checked further; only documents that loaded must
    // keep the save and reload property.
    if (parser.Initialize() != 0 || parser.LoadJobLists(&pending, &finished) != 0)
        return 0;

    // A document that loaded always saves: 0, or 205 for a list the file does not have.
    const _PRNFILE_INFO job = NewJob(bytes);
    bool saved = false;
    int result = parser.AddJob(job, QPrnFileXMLParser::PrintingList);
    FUZZ_CHECK(result == 0 || result == 205);
    // The job is added to the expected copy only for a list that accepted it, and saved records
    // whether either add wrote the file.
    if (result == 0) {
        pending.append(job);
        saved = true;
    }
    result = parser.AddJob(job, QPrnFileXMLParser::FinishedList);
    FUZZ_CHECK(result == 0 || result == 205);
    if (result == 0) {
        finished.append(job);
        saved = true;
    }
    // On even-length inputs the first pending job is also removed, so the reloaded file must
    // reflect a removal as well; the size test leaves at least one pending job.
    if (pending.size() > 1 && bytes.size() % 2 == 0) {
        FUZZ_CHECK(parser.RemoveJob(0, QPrnFileXMLParser::PrintingList) == 0);
        pending.removeFirst();
    }
    // With both adds answered 205 the file may not have been rewritten, so there is nothing to
    // read back.
    if (!saved)
        return 0;

    QList<_PRNFILE_INFO> pendingAgain, finishedAgain;
    QPrnFileXMLParser again;
    // A second parser reads the file afresh; both lists must come back in the same order as the
    // copies kept in memory.
    FUZZ_CHECK(again.Initialize() == 0);
    FUZZ_CHECK(again.LoadJobLists(&pendingAgain, &finishedAgain) == 0);
    FUZZ_CHECK(Describe(pendingAgain, true) == Describe(pending, true));
    FUZZ_CHECK(Describe(finishedAgain, false) == Describe(finished, false));
    return 0;
}
