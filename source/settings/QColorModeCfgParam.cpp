/*
 * Loads the colour-mode table of the current printer model from colormodecfg.ini and serves it
 * read-only. GetInstance holds the creation mutex while AcquireLocked is given a factory that
 * builds an instance and runs Open, which loads the INI file and then every mode through
 * LoadModes. Once loaded, the count and records are only read, so GetModeCount and GetMode take no
 * lock.
 */
#include "QColorModeCfgParam.h"

#include "ModelFolders.h"
#include "PrinterGlobals.h"
#include "QIniFile.h"
#include "QPrinterCfgParam.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWriteLocker>

namespace {
constexpr int kFailed = 202;
}

QColorModeCfgParam::QColorModeCfgParam() = default;

QColorModeCfgParam::~QColorModeCfgParam() = default;

QColorModeCfgParam* QColorModeCfgParam::GetInstance(int* pErr)
{
    if (!IsValidPrinterId(g_nPrinterId)) {
        if (pErr)
            *pErr = kFailed;
        return nullptr;
    }
    QMutexLocker locker(&CreationMutex());
    // The factory opens a fresh instance; on a nonzero result it closes and deletes it, passes the
    // code to pErr and yields null, so no half-loaded table is kept.
    return AcquireLocked(0, [pErr] {
        auto* instance = new QColorModeCfgParam;
        const int result = instance->Open();
        if (result == 0)
            return instance;
        instance->Close();
        delete instance;
        if (pErr)
            *pErr = result;
        return static_cast<QColorModeCfgParam*>(nullptr);
    });
}

int QColorModeCfgParam::Open()
{
    if (!IsValidPrinterId(g_nPrinterId))
        return kFailed;
    m_pIniFile = std::make_unique<QIniFile>(
        PrinterModelFilePath(g_nPrinterId, QStringLiteral("colormodecfg.ini")));
    if (!m_pIniFile->Load())
        return kFailed;
    if (!LoadModes())
        return kFailed;
    return 0;
}

// Modes Mode0 through Mode<count-1> are read into a local vector that is moved in only after every
// key of every mode has loaded, so a failure at any mode leaves the table as it was.
bool QColorModeCfgParam::LoadModes()
{
    int count = 0;
    if (!m_pIniFile->GetInt(QStringLiteral("printer"), QStringLiteral("cntofcolormode"), count))
        return false;
    if (count < 0 || count > kMaxModes)
        return false;

    std::vector<_COLOR_MODE_INFO> modes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        _COLOR_MODE_INFO& mode = modes[static_cast<size_t>(i)];
        const QString section = QStringLiteral("Mode%1").arg(i);
        if (!m_pIniFile->GetValue(section, QStringLiteral("modename"), mode.modename))
            return false;
        const struct {
            const char* key;
            int* field;
        } numbers[] = {
            {"layerNum", &mode.layerNum},
            {"YContinueHead0", &mode.YContinueHead0},
            {"HeadCount", &mode.HeadCount},
            {"HeadRows", &mode.HeadRows},
            {"UIWhiteOrVarnish", &mode.UIWhiteOrVarnish},
            {"WhiteNum", &mode.WhiteNum},
            {"VarnishNum", &mode.VarnishNum},
        };
        for (const auto& number : numbers) {
            if (!m_pIniFile->GetInt(section, QLatin1String(number.key), *number.field))
                return false;
        }
        // The mode's layer count goes into printer.ini, whose load refuses it outside 0..8.
        if (!QPrinterCfgParam::IsValidLayerCount(mode.layerNum))
            return false;
        // All sixteen ColorOfChannel keys must be present and numeric; one missing fails the whole
        // table.
        for (int channel = 0; channel < 16; ++channel) {
            if (!m_pIniFile->GetInt(section, QStringLiteral("ColorOfChannel%1").arg(channel),
                                    mode.ColorOfChannel[channel]))
                return false;
        }
    }
    m_modes = std::move(modes);
    m_nModeCount = count;
    return true;
}

void QColorModeCfgParam::Close()
{
    // The records and the INI file go with the destructor.
}

int QColorModeCfgParam::GetModeCount() const
{
    return m_nModeCount;
}

const _COLOR_MODE_INFO& QColorModeCfgParam::GetMode(int nIndex) const
{
    // A static zeroed record is returned by reference, so an index of -1 or of the count still
    // yields a valid object that lives as long as the program.
    static const _COLOR_MODE_INFO kNoMode;
    if (nIndex < 0 || nIndex >= m_nModeCount)
        return kNoMode;
    return m_modes[static_cast<size_t>(nIndex)];
}
