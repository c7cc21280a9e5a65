/*
 * Defines the one process-wide mutex that every BoardRecord helper locks, created on first use.
 */
#include "BoardRecord.h"

std::mutex& BoardRecordLock()
{
    static std::mutex m;
    return m;
}
