#pragma once

#include "CountedInstance.h"
#include <QReadWriteLock>

#include <memory>
#include <string>
#include <vector>

class QIniFile;

// One colour mode of the printer model, as colormodecfg.ini lists it.
struct _COLOR_MODE_INFO
{
    std::wstring modename; // lower case, as the INI reader gives it
    int layerNum = 0;
    int YContinueHead0 = 0;
    int HeadCount = 0;
    int HeadRows = 0;
    int UIWhiteOrVarnish = 0;
    int WhiteNum = 0;
    int VarnishNum = 0;
    int ColorOfChannel[16] = {};
};

// The colour-mode table of the printer model in use, read once from its colormodecfg.ini and never
// written. One process-wide, reference-counted instance; the settings store takes it when it opens.
class QColorModeCfgParam : public CountedInstance<QColorModeCfgParam>
{
    friend class CountedInstance<QColorModeCfgParam>;

public:
    static constexpr int kMaxModes = 64;

    // The instance with one more reference, created and read on first use; null on failure with
    // *pErr 202 (printer ID outside 0..250, file unreadable or malformed, a key missing or not a
    // number, a mode count below 0 or above 64, a mode's layerNum below 0 or above 8).
    static QColorModeCfgParam* GetInstance(int* pErr);

    int GetModeCount() const;
    // The mode of that index; a zeroed record for an index outside 0..count-1.
    const _COLOR_MODE_INFO& GetMode(int nIndex) const;

    virtual ~QColorModeCfgParam();

private:
    QColorModeCfgParam();
    void OnLastRelease() { Close(); }

    int Open();
    bool LoadModes();
    void Close();

    std::unique_ptr<QIniFile> m_pIniFile;
    int m_nModeCount = 0;
    std::vector<_COLOR_MODE_INFO> m_modes;
    QReadWriteLock m_lock;
};
