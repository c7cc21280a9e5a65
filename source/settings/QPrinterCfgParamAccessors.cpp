// Typed accessors of the settings store: those of the keys in PrinterKeys.def made from the
// table, then the ones of their own shape.

#include "PrinterKeyIo.h"

using printer_ini::InRange;
using printer_ini::IndexedKey;

// Each table entry gets bodies that hand its printer_key descriptor to the shared Get and Set
// templates, so every key shares one path for locking and writing. The setter body goes through
// PRINTER_SETTER with the entry's access, as the declarations do.
#define PRINTER_KEY(kind, group, key, field, access) \
    printer_kind::kind::Value QPrinterCfgParam::get_##field() const { return Get(printer_key::field); } \
    PRINTER_SETTER(access, bool QPrinterCfgParam::set_##field(printer_kind::kind::Value value) { \
        return Set(printer_key::field, value); \
    })
// Indexed entries do the same through GetAt and SetAt, passing on the caller's index.
#define PRINTER_LIST(kind, group, prefix, field, count, access) \
    printer_kind::kind::Value QPrinterCfgParam::get_##field(int i) const { return GetAt(printer_key::field, i); } \
    PRINTER_SETTER(access, bool QPrinterCfgParam::set_##field(int i, printer_kind::kind::Value value) { \
        return SetAt(printer_key::field, i, value); \
    })
#include "PrinterKeys.def"

bool QPrinterCfgParam::set_layerNum(int value)
{
    // The load refuses such a count: the program would not start again.
    if (!IsValidLayerCount(value))
        return false;
    return Set(printer_key::layerNum, value);
}

bool QPrinterCfgParam::set_autodeleteprn(const int& value)
{
    return Set(printer_key::autodeleteprn, value);
}

int QPrinterCfgParam::get_SpdRevise(int dpi, int speed) const
{
    QReadLocker locker(&m_lock);
    // Both indices are checked under the read lock, the speed against the first row; an index
    // outside gives 0, not an error.
    if (!InRange(m_info.SpdRevise, dpi) || !InRange(m_info.SpdRevise[0], speed))
        return 0;
    return m_info.SpdRevise[static_cast<size_t>(dpi)][static_cast<size_t>(speed)];
}

bool QPrinterCfgParam::set_SpdRevise(int dpi, int speed, int value)
{
    // Finds the cell in whatever _PRINTER_PARAM_INFO Store hands it, and returns null for an index
    // outside it; dpi picks the group and speed the key.
    auto place = [dpi, speed](_PRINTER_PARAM_INFO& info) -> int* {
        if (!InRange(info.SpdRevise, dpi) || !InRange(info.SpdRevise[0], speed))
            return nullptr;
        return &info.SpdRevise[static_cast<size_t>(dpi)][static_cast<size_t>(speed)];
    };
    return Store(value, place, IndexedKey(printer_ini::kSpdReviseGroup, dpi),
                 IndexedKey(printer_ini::kSpdReviseKey, speed));
}

_LAYER_SETTING QPrinterCfgParam::get_LayerSetting(int i) const
{
    QReadLocker locker(&m_lock);
    // Copied under the read lock, so a caller never gets a record half replaced by
    // set_LayerSetting.
    return InRange(m_info.LayerSetting, i) ? m_info.LayerSetting[static_cast<size_t>(i)] : _LAYER_SETTING {};
}

int QPrinterCfgParam::get_LayerSettingCount() const
{
    QReadLocker locker(&m_lock);
    // Counts the records, not the layerNum field: set_layerNum changes the field but not the
    // records, so the two can differ.
    return static_cast<int>(m_info.LayerSetting.size());
}

bool QPrinterCfgParam::set_LayerSetting(int i, const _LAYER_SETTING& record)
{
    // The write mutex is held for the whole call, so no other setter or reload can change the file
    // or the records between the check and the store. m_lock is held only for the short reads and
    // the final copy, so getters never wait for the disk.
    QMutexLocker writing(&m_writeMutex);
    _LAYER_SETTING old {};
    {
        QReadLocker locker(&m_lock);
        // The index must be below both layerNum and the records held: with three records loaded
        // and layerNum later set to 2, index 2 is refused.
        if (i < 0 || i >= m_info.layerNum || !InRange(m_info.LayerSetting, i))
            return false;
        old = m_info.LayerSetting[static_cast<size_t>(i)];
    }
    if (!m_pIniFile)
        return false;
    QIniFile& ini = *m_pIniFile;
    const QString group = IndexedKey(printer_ini::kLayerGroup, i);
    int written = 0;
    const bool ok = printer_ini::ForEachLayerKey(record, [&](const char* key, const auto& field) {
        if (!printer_ini::WriteValue(ini, group, QLatin1String(key), field))
            return false;
        ++written;
        return true;
    });
    if (!ok) {
        // The first failed write ends it; the record must not stand half written in the file.
        int restored = 0;
        // Restores exactly the keys the first pass wrote, in the same order. A failure on the
        // third key leaves written at 2, so the first two get their old values and the failed key
        // is not touched.
        printer_ini::ForEachLayerKey(old, [&](const char* key, const auto& field) {
            if (restored++ == written)
                return false;
            printer_ini::WriteValue(ini, group, QLatin1String(key), field);
            return true;
        });
        return false;
    }
    // The store takes the record only after all its keys are in the file.
    QWriteLocker locker(&m_lock);
    m_info.LayerSetting[static_cast<size_t>(i)] = record;
    return true;
}

int QPrinterCfgParam::ResolutionAt(int i, int _RESOLUTION_ENTRY::*dpi) const
{
    QReadLocker locker(&m_lock);
    // The pointer to member picks XDPI or YDPI, so both getters share one bounds check, against
    // cntofres and the entries held.
    if (i < 0 || i >= m_info.cntofres || !InRange(m_info.resolution, i))
        return -1;
    return m_info.resolution[static_cast<size_t>(i)].*dpi;
}

int QPrinterCfgParam::get_resolutionXDPI(int i) const
{
    return ResolutionAt(i, &_RESOLUTION_ENTRY::XDPI);
}

int QPrinterCfgParam::get_resolutionYDPI(int i) const
{
    return ResolutionAt(i, &_RESOLUTION_ENTRY::YDPI);
}

int QPrinterCfgParam::get_cntofcolormode() const
{
    return Read(m_info.cntofcolormode);
}

QString QPrinterCfgParam::get_colorModeName(int i) const
{
    QReadLocker locker(&m_lock);
    if (!InRange(m_info.colorModeName, i))
        return QString();
    // Names are held as wide strings and converted on each call.
    return QString::fromStdWString(m_info.colorModeName[static_cast<size_t>(i)]);
}

// Values that live only while the program runs.
template <typename Field, typename Value>
bool QPrinterCfgParam::Keep(Field& field, Value value)
{
    // Runtime values touch no file, so only m_lock is taken and not the write mutex; static_cast
    // fits the value to the field's type.
    QWriteLocker locker(&m_lock);
    field = static_cast<Field>(value);
    return true;
}

int QPrinterCfgParam::getCurCalibrationType() const
{
    return Read(m_info.runtime.CurCalibrationType);
}

bool QPrinterCfgParam::setCurCalibrationType(int value)
{
    return Keep(m_info.runtime.CurCalibrationType, value);
}

bool QPrinterCfgParam::getIsJobPrinting() const
{
    return Read(m_info.runtime.IsJobPrinting) != 0;
}

bool QPrinterCfgParam::setIsJobPrinting(bool value)
{
    return Keep(m_info.runtime.IsJobPrinting, value);
}

int QPrinterCfgParam::getCalibrationSubType() const
{
    return Read(m_info.runtime.CalibrationSubType);
}

bool QPrinterCfgParam::setCalibrationSubType(int value)
{
    return Keep(m_info.runtime.CalibrationSubType, value);
}

QString QPrinterCfgParam::getFirmwareFile() const
{
    return Read(m_info.runtime.FirmwareFile);
}

bool QPrinterCfgParam::setFirmwareFile(QString value)
{
    return Keep(m_info.runtime.FirmwareFile, std::move(value));
}

QString QPrinterCfgParam::getWaveformFile() const
{
    return Read(m_info.runtime.WaveformFile);
}

bool QPrinterCfgParam::setWaveformFile(QString value)
{
    return Keep(m_info.runtime.WaveformFile, std::move(value));
}

bool QPrinterCfgParam::getRuntimeFlag() const
{
    return Read(m_info.runtime.RuntimeFlag) != 0;
}

bool QPrinterCfgParam::setRuntimeFlag(bool value)
{
    return Keep(m_info.runtime.RuntimeFlag, value);
}
