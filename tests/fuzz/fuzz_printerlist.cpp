// Printer list: a file is either refused, leaving the printer in use as it was, or it names the
// printer in use exactly as a second reading of the same file does. A switch to another printer
// is either refused, leaving the file as it was, or saved so that the next reading finds the
// chosen printer and the same list.

#include "FuzzProgramLog.h"
#include "QPrinterListReader.h"

#include <cstdint>

namespace {

QStringList Describe(const _PRINTER_INFO& p)
{
    return {QString::number(p.PrinterID), p.PrinterName, p.Type, p.PrintHead, QString::number(p.HeadCount),
            p.ColorCount, p.Remark};
}

QList<QStringList> DescribeAll(const QList<_PRINTER_INFO>& printers)
{
    QList<QStringList> out;
    for (const _PRINTER_INFO& p : printers)
        out << Describe(p);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Program& program = fuzz::ProgramWithLog();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FUZZ_CHECK(fuzz::WriteBytes(program.file(QStringLiteral("Printerlist.xml")), bytes));

    g_nPrinterId = -2;
    g_strPrinterName = QStringLiteral("before");
    QPrinterListReader reader;
    const int result = reader.InitPrinterList(program.path());
    FUZZ_CHECK(result == 0 || result == 205);
    if (result != 0) {
        FUZZ_CHECK(g_nPrinterId == -2 && g_strPrinterName == QLatin1String("before"));
        g_nPrinterId = fuzz::kShippedPrinterId;
        return 0;
    }
    FUZZ_CHECK(g_nPrinterId == reader.PrinterInfo().PrinterID);
    FUZZ_CHECK(g_strPrinterName == reader.PrinterInfo().PrinterName);

    QPrinterListReader second;
    FUZZ_CHECK(second.InitPrinterList(program.path()) == 0);
    FUZZ_CHECK(Describe(second.PrinterInfo()) == Describe(reader.PrinterInfo()));

    QPrinterListReader page;
    const bool bLoaded = page.InitPrinterList(program.path(), true) == 0;
    // The first printer other than the one in use.
    int row = 0;
    while (bLoaded && row < page.AllPrinters().size() && page.AllPrinters().at(row).PrinterID == page.PrinterInfo().PrinterID)
        ++row;
    if (bLoaded && row < page.AllPrinters().size()) {
        const QStringList chosen = Describe(page.AllPrinters().at(row));
        const QList<QStringList> printers = DescribeAll(page.AllPrinters());
        if (page.SetupPrinter(row)) {
            if (page.SavePrinterList()) {
                QPrinterListReader next;
                FUZZ_CHECK(next.InitPrinterList(program.path(), true) == 0);
                FUZZ_CHECK(Describe(next.PrinterInfo()) == chosen);
                FUZZ_CHECK(DescribeAll(next.AllPrinters()) == printers);
            } else {
                FUZZ_CHECK(fuzz::ReadBytes(program.file(QStringLiteral("Printerlist.xml"))) == bytes);
            }
        }
    }
    g_nPrinterId = fuzz::kShippedPrinterId;
    return 0;
}
