/*
 * Fills zeroed head buffers from the board and keeps the reported count within 0 to JP_MAX_HEADS.
 */
#include "HeadRecords.h"

#include <JobPrint.h>

bool ReadHeads(HeadRecords& heads, int& count, int mask)
{
    heads.fill(_REALTIME_INFO{});
    count = 0;
    const bool ok = GetRealTimeInfo2(heads.data(), &count, mask) != 0;
    count = ok ? std::clamp(count, 0, JP_MAX_HEADS) : 0;
    return ok;
}
