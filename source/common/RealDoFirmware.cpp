// Firmware update and waveform download.
//
// Not built yet: both commands answer at once with the failure they report when the board
// refuses the file.

#include "RealDo.h"

namespace {

enum { kErrUpgradeBoard = 4011, kErrWriteWave = 4012 };

} // namespace

bool RealDo::cmd_updateFirmware(_stuTransParam* p)
{
    if (p)
        p->SetResult(0, kErrUpgradeBoard);
    return false;
}

bool RealDo::cmd_downloadWaveform(_stuTransParam* p)
{
    if (p)
        p->SetResult(0, kErrWriteWave);
    return false;
}
