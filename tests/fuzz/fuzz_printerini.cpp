// The whole printer.ini through the settings store: a file the store opened opens again after
// the store's own writes (the colour mode applied at open, then a few setters), with the values
// the store held.

#include "FuzzSupport.h"
#include "StoreSnapshot.h"

#include <cstdint>

namespace {

QPrinterCfgParam* Open(int* pErr)
{
    *pErr = 0;
    return QPrinterCfgParam::GetInstance(pErr, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Program& program = fuzz::Program::Get();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FUZZ_CHECK(fuzz::WriteBytes(program.modelFile(QStringLiteral("printer.ini")), bytes));

    int err = 0;
    QPrinterCfgParam* store = Open(&err);
    if (!store)
        return 0;
    fuzz::DriveSetters(*store, bytes);
    const QStringList held = fuzz::StoreSnapshot(*store);
    const QStringList heldLayers = fuzz::LayerRecords(*store);
    FUZZ_CHECK(store->Release() == 0);

    store = Open(&err);
    FUZZ_CHECK(store && err == 0);
    const QStringList again = fuzz::StoreSnapshot(*store);
    const QStringList againLayers = fuzz::LayerRecords(*store);
    FUZZ_CHECK(store->Release() == 0);
    FUZZ_CHECK(fuzz::SameSnapshot(held, again));
    FUZZ_CHECK(fuzz::SameLayers(heldLayers, againLayers));
    return 0;
}
