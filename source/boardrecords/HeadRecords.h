#pragma once

// The head records as the engine's head commands and the print-heads page both use them: the
// GetRealTimeInfo2 / SetRealTimeInfo2 masks, and where each head's values sit in the settings
// store and in the engine's answers. Page and engine must agree on every one of these.

#include <JobPrintRecords.h>

#include <algorithm>
#include <array>

namespace HeadLayout {

constexpr int kMaskCurTemperature = 160;     // current temperatures (temperature read command)
constexpr int kMaskTemperatures = 32;        // set temperatures; also the page's temperature table
constexpr int kMaskWriteSetTemperature = 64;
constexpr int kMaskBaseVoltage = 8;
constexpr int kMaskVoltages = 12;            // adjust and base voltages

constexpr int kSetTemperatureEntries = 20;   // cTemperatureSet entries the settings hold
constexpr int kVoltageEntries = 64;          // cVoltage and cVoltageBase entries
constexpr int kBaseVoltagesPerHead = 4;      // values per head in the base-voltage answer
constexpr int kMaxPiecesPerHead = 4;         // channels of one head the settings can describe

// The stored PieceOfHead as a channel count the records can hold.
constexpr int PiecesPerHead(int stored)
{
    return std::clamp(stored, 1, kMaxPiecesPerHead);
}

// Settings entry (cVoltage, cVoltageBase) of channel j of a head.
constexpr int VoltageEntry(int head, int j, int piecesPerHead)
{
    return head * piecesPerHead + j;
}

// Index of base voltage j of a head in the base-voltage answer.
constexpr int BaseVoltageIndex(int head, int j)
{
    return head * kBaseVoltagesPerHead + j;
}

} // namespace HeadLayout

using HeadRecords = std::array<_REALTIME_INFO, JP_MAX_HEADS>;

// Reads the head records into zeroed buffers; the count is clamped to the records there are, and
// is 0 when the board refused.
bool ReadHeads(HeadRecords& heads, int& count, int mask);
