/*
 * Builds the printer settings store from a model's printer.ini or PrinterH1.ini, chosen by index,
 * and reloads it when the model changes. GetInstance gives AcquireLocked, under the creation
 * mutex, a factory that runs Open: the file is loaded, LoadRecord fills m_info, then the
 * colour-mode table is taken and LoadPrinterMode writes the current mode's values into the file
 * through the setters. ReloadInstance loads a new model's file into a separate record and swaps it
 * in. Where both locks are held, m_writeMutex comes before m_lock.
 */
#include "QPrinterCfgParam.h"

#include "ModelFolders.h"
#include "PrinterGlobals.h"
#include "PrinterKeyIo.h"
#include "QColorModeCfgParam.h"
#include "QIniFile.h"
#include "SaveWholeFile.h"

#include <QMutex>
#include <QMutexLocker>

#include <iterator>

namespace {

constexpr int kFileCount = 2;
// Index 0 is printer.ini, 1 PrinterH1.ini; SettingsFilePath indexes this array unchecked, so
// callers pass an index IsValidIndex accepts.
const char* const kFileNames[kFileCount] = {"printer.ini", "PrinterH1.ini"};

bool IsValidIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < kFileCount;
}

void SetError(int* pErr, int code)
{
    if (pErr)
        *pErr = code;
}

template <typename Kind>
bool ReadKey(const QIniFile& ini, const PrinterKey<Kind>& key, _PRINTER_PARAM_INFO& p)
{
    return printer_ini::ReadValue(ini, QLatin1String(key.group), QLatin1String(key.name), p.*key.field);
}

template <typename Kind>
bool ReadList(const QIniFile& ini, const PrinterKeyList<Kind>& list, _PRINTER_PARAM_INFO& p)
{
    auto& values = p.*list.field;
    // The list is sized to count zeroed entries first, then filled from prefix0 on; a missing key
    // stops the read with later entries left 0.
    values.assign(static_cast<size_t>(list.count), typename Kind::Field {});
    for (int i = 0; i < list.count; ++i) {
        if (!printer_ini::ReadValue(ini, QLatin1String(list.group), printer_ini::IndexedKey(list.prefix, i),
                                    values[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

bool ReadLayer(const QIniFile& ini, int index, _LAYER_SETTING& layer)
{
    const QString group = printer_ini::IndexedKey(printer_ini::kLayerGroup, index);
    // Reads [LayerSetting<index>] in the order of ForEachLayerKey, stopping at the first key
    // missing or not a number.
    return printer_ini::ForEachLayerKey(layer, [&ini, &group](const char* key, auto& field) {
        return printer_ini::ReadValue(ini, group, QLatin1String(key), field);
    });
}

} // namespace

void _PRINTER_PARAM_INFO::Reset()
{
    *this = _PRINTER_PARAM_INFO();
}

void _PRINTER_PARAM_INFO::FreeArrays()
{
#define PRINTER_KEY(kind, group, key, field, access)
// Swapping each list with an empty one frees its storage, which clear() would keep; plain fields
// and runtime values are left as they are.
#define PRINTER_LIST(kind, group, prefix, field, count, access) decltype(field)().swap(field);
#include "PrinterKeys.def"
    std::vector<_LAYER_SETTING>().swap(LayerSetting);
    std::vector<_RESOLUTION_ENTRY>().swap(resolution);
    std::vector<std::wstring>().swap(colorModeName);
}

QPrinterCfgParam::QPrinterCfgParam() = default;

QPrinterCfgParam::~QPrinterCfgParam() = default;

QString QPrinterCfgParam::SettingsFilePath(int nPrinterId, int nIndex)
{
    return PrinterModelFilePath(nPrinterId, QLatin1String(kFileNames[nIndex]));
}

QPrinterCfgParam* QPrinterCfgParam::GetInstance(int* pErr, int nIndex)
{
    if (!IsValidPrinterId(g_nPrinterId) || !IsValidIndex(nIndex)) {
        SetError(pErr, kErrSettings);
        return nullptr;
    }
    QMutexLocker locker(&CreationMutex());
    return GetInstanceLocked(pErr, nIndex);
}

QPrinterCfgParam* QPrinterCfgParam::GetInstanceLocked(int* pErr, int nIndex)
{
    // pErr gets Open's result even on success, where it is 0; on failure the instance is closed
    // and deleted and null is returned.
    return AcquireLocked(nIndex, [pErr, nIndex] {
        auto* instance = new QPrinterCfgParam;
        const int result = instance->Open(nIndex);
        SetError(pErr, result);
        if (result == 0)
            return instance;
        instance->Close();
        delete instance;
        return static_cast<QPrinterCfgParam*>(nullptr);
    });
}

// No instance yet creates one as GetInstance would; an invalid printer ID empties the record; the
// same model returns it untouched; another model loads its file.
QPrinterCfgParam* QPrinterCfgParam::ReloadInstance(int* pErr, int nIndex)
{
    if (!IsValidIndex(nIndex)) {
        SetError(pErr, kErrSettings);
        return nullptr;
    }
    QMutexLocker locker(&CreationMutex());
    QPrinterCfgParam* instance = InstanceLocked(nIndex);
    if (!instance) {
        if (!IsValidPrinterId(g_nPrinterId)) {
            SetError(pErr, kErrSettings);
            return nullptr;
        }
        return GetInstanceLocked(pErr, nIndex);
    }

    // No setter may sit between its write and its store while the record is swapped.
    QMutexLocker writing(&instance->m_writeMutex);
    // The global ID is read once so the check, the path and the stored ID all agree even if it
    // changes meanwhile.
    const int nPrinterId = g_nPrinterId;
    if (!IsValidPrinterId(nPrinterId)) {
        SetError(pErr, kErrSettings);
        QWriteLocker write(&instance->m_lock);
        instance->Close();
        // Reset sets the loaded ID to -1, so the next reload with a valid ID reads the file again.
        instance->Reset();
        return instance;
    }
    {
        QReadLocker read(&instance->m_lock);
        if (nPrinterId == instance->m_nLoadedPrinterId)
            return instance;
    }

    // Load the new model's file aside; readers keep the old values until the swap.
    auto ini = std::make_unique<QIniFile>(SettingsFilePath(nPrinterId, nIndex));
    // The new file and record are built outside m_lock, so readers only wait for the swap below.
    _PRINTER_PARAM_INFO loaded;
    int failure = 0;
    if (!ini->Load())
        failure = kErrFileUnreadable;
    else if (!LoadRecord(*ini, loaded))
        failure = kErrSettings;

    QWriteLocker write(&instance->m_lock);
    if (failure != 0) {
        // On failure the INI file is dropped, so every later Store fails, and the record is
        // emptied; a successful swap leaves pErr untouched.
        SetError(pErr, failure);
        instance->m_pIniFile.reset();
        instance->Reset();
        return instance;
    }
    // Values without a key in printer.ini stay as they were.
    const _PRINTER_PARAM_INFO& old = instance->m_info;
    loaded.runtime = old.runtime;
    loaded.cntofcolormode = old.cntofcolormode;
    loaded.colorModeName = old.colorModeName;
    instance->m_info = std::move(loaded);
    instance->m_pIniFile = std::move(ini);
    instance->m_nLoadedPrinterId = nPrinterId;
    return instance;
}

int QPrinterCfgParam::Open(int nIndex)
{
    if (!IsValidPrinterId(g_nPrinterId))
        return kErrSettings;
    const QString strPath = SettingsFilePath(g_nPrinterId, nIndex);
    RemoveSaveLeftovers(strPath);
    m_pIniFile = std::make_unique<QIniFile>(strPath);
    if (!m_pIniFile->Load())
        return kErrFileUnreadable;
    if (!LoadAll()) {
        Reset();
        return kErrSettings;
    }
    // Without a colour-mode table the store keeps the values of printer.ini and lists no modes.
    int colorModeErr = 0;
    m_pColorModeCfg = QColorModeCfgParam::GetInstance(&colorModeErr);
    // The result of applying the current mode is ignored: Open succeeds even when the mode index
    // is out of range or a write fails.
    LoadPrinterMode(m_info.CurrentColorMode);
    return 0;
}

void QPrinterCfgParam::Close()
{
    // Only the lists are emptied; the colour-mode reference is released once and the pointer
    // cleared, so a second Close releases nothing.
    m_info.FreeArrays();
    if (m_pColorModeCfg) {
        m_pColorModeCfg->Release();
        m_pColorModeCfg = nullptr;
    }
}

void QPrinterCfgParam::Reset()
{
    m_nLoadedPrinterId = -1;
    m_info.Reset();
}

bool QPrinterCfgParam::LoadAll()
{
    m_nLoadedPrinterId = g_nPrinterId;
    return LoadRecord(*m_pIniFile, m_info);
}

bool QPrinterCfgParam::LoadPrinterMode(int nColorMode)
{
    if (!m_pColorModeCfg)
        return false;
    // The mode-name list is refreshed under the write lock before the index is checked, so it
    // holds every mode even when nColorMode is out of range.
    const int count = m_pColorModeCfg->GetModeCount();
    {
        QWriteLocker locker(&m_lock);
        m_info.cntofcolormode = count;
        m_info.colorModeName.clear();
        for (int i = 0; i < count; ++i)
            m_info.colorModeName.push_back(m_pColorModeCfg->GetMode(i).modename);
    }
    if (nColorMode < 0 || nColorMode >= count)
        return false;

    const _COLOR_MODE_INFO& mode = m_pColorModeCfg->GetMode(nColorMode);
    // Nothing is written unless the file would still load; after that each step writes and stores
    // one value, so a failure partway leaves the earlier values in file and record.
    if (!LoadsWithMode(mode))
        return false;
    // Each field is set once its key is written; the first failed write ends the step.
    if (!set_layerNum(mode.layerNum))
        return false;
    // The first layer record takes the mode's YContinueHead where one is held; its key is written
    // all the same.
    std::uint8_t unheld = 0;
    auto firstLayer = [&unheld](_PRINTER_PARAM_INFO& info) {
        return info.LayerSetting.empty() ? &unheld : &info.LayerSetting[0].YContinueHead;
    };
    // Only the low byte is kept: a YContinueHead0 of 257 is stored and written as 1.
    if (!Store(static_cast<std::uint8_t>(mode.YContinueHead0 & 0xFF), firstLayer,
               printer_ini::IndexedKey(printer_ini::kLayerGroup, 0), QLatin1String(printer_ini::kLayerYContinueHead)))
        return false;
    if (!set_HeadCount(mode.HeadCount) || !set_HeadRows(mode.HeadRows)
        || !set_UIWhiteOrVarnish(mode.UIWhiteOrVarnish) || !set_WhiteNum(mode.WhiteNum)
        || !set_VarnishNum(mode.VarnishNum))
        return false;
    for (int channel = 0; channel < int(std::size(mode.ColorOfChannel)); ++channel) {
        // SetAt writes ColorOfChannel0 through ColorOfChannel15; an index past the loaded list
        // fails before writing.
        if (!SetAt(printer_key::ColorOfChannel, channel, mode.ColorOfChannel[channel]))
            return false;
    }
    return true;
}

// Whether printer.ini still loads once the mode's values stand in it. The other values the mode
// writes are plain integers that the load takes as they come; its layer count must lie in 0..8
// and name only layer groups that the file holds complete.
bool QPrinterCfgParam::LoadsWithMode(const _COLOR_MODE_INFO& mode) const
{
    // The layer groups are read from the tables loaded into m_pIniFile, not from disk: a layerNum
    // of 3 needs LayerSetting0 to LayerSetting2 complete there.
    if (!IsValidLayerCount(mode.layerNum) || !m_pIniFile)
        return false;
    for (int i = 0; i < mode.layerNum; ++i) {
        _LAYER_SETTING layer {};
        if (!ReadLayer(*m_pIniFile, i, layer))
            return false;
    }
    return true;
}

// Reads every key of printer.ini; false at the first key that is missing or does not convert, or
// at a count out of range.
bool QPrinterCfgParam::LoadRecord(const QIniFile& ini, _PRINTER_PARAM_INFO& p)
{
#define PRINTER_KEY(kind, group, key, field, access) \
    if (!ReadKey(ini, printer_key::field, p)) \
        return false;
#define PRINTER_LIST(kind, group, prefix, field, count, access) \
    if (!ReadList(ini, printer_key::field, p)) \
        return false;
#include "PrinterKeys.def"
    // The counts are checked before they size the vectors below; kMaxCount bounds the resolution
    // list.
    if (!IsValidLayerCount(p.layerNum) || p.cntofres < 0 || p.cntofres > kMaxCount)
        return false;
    for (int dpi = 0; dpi < 4; ++dpi) {
        const QString group = printer_ini::IndexedKey(printer_ini::kSpdReviseGroup, dpi);
        for (int speed = 0; speed < 4; ++speed) {
            if (!printer_ini::ReadValue(ini, group, printer_ini::IndexedKey(printer_ini::kSpdReviseKey, speed),
                                        p.SpdRevise[dpi][speed]))
                return false;
        }
    }
    p.LayerSetting.assign(static_cast<size_t>(p.layerNum), _LAYER_SETTING {});
    for (int i = 0; i < p.layerNum; ++i) {
        if (!ReadLayer(ini, i, p.LayerSetting[static_cast<size_t>(i)]))
            return false;
    }
    // The resolution list holds cntofres entries from [resolution0] on, each needing both XDPI and
    // YDPI.
    p.resolution.assign(static_cast<size_t>(p.cntofres), _RESOLUTION_ENTRY {});
    for (int i = 0; i < p.cntofres; ++i) {
        const QString group = printer_ini::IndexedKey(printer_ini::kResolutionGroup, i);
        _RESOLUTION_ENTRY& entry = p.resolution[static_cast<size_t>(i)];
        if (!printer_ini::ReadValue(ini, group, QStringLiteral("XDPI"), entry.XDPI)
            || !printer_ini::ReadValue(ini, group, QStringLiteral("YDPI"), entry.YDPI))
            return false;
    }
    return true;
}
