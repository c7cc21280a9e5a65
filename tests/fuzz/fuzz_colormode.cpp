// Colour-mode table: whatever colormodecfg.ini holds, the printer.ini that the store rewrites
// from it opens again, and opening it once more changes nothing.

#include "FuzzSupport.h"
#include "QColorModeCfgParam.h"
#include "StoreSnapshot.h"

#include <cstdint>

namespace {

QStringList OpenAndRelease(int nColorMode = -1)
{
    int err = 0;
    QPrinterCfgParam* store = QPrinterCfgParam::GetInstance(&err, 0);
    FUZZ_CHECK(store && err == 0);
    const QStringList held = fuzz::StoreSnapshot(*store);
    if (nColorMode >= 0)
        store->set_CurrentColorMode(nColorMode);
    FUZZ_CHECK(store->Release() == 0);
    return held;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Program& program = fuzz::Program::Get();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    program.Restore(QStringLiteral("ini/Model06/printer.ini"));
    FUZZ_CHECK(fuzz::WriteBytes(program.modelFile(QStringLiteral("colormodecfg.ini")), bytes));

    int tableErr = 0;
    QColorModeCfgParam* table = QColorModeCfgParam::GetInstance(&tableErr);
    const int modes = table ? table->GetModeCount() : 0;
    if (table)
        FUZZ_CHECK(table->Release() == 0);

    // Each mode in turn, as the factory page chooses it for the next start.
    for (int mode = 0; mode < qMax(1, qMin(modes, 2)); ++mode) {
        OpenAndRelease(mode);
        const QStringList applied = OpenAndRelease();
        FUZZ_CHECK(fuzz::SameSnapshot(applied, OpenAndRelease()));
    }
    return 0;
}
