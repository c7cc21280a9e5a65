#pragma once

// Waiting on the board's status word: how often it is asked, how long the board is left to
// settle, and when a run of off-line answers ends the wait.

#include <JobPrint.h>

namespace boardpoll {

constexpr int kPollIntervalMs = 200; // between two board-status queries
constexpr int kSettleMs = 200;       // after the board reports ready or finished
constexpr int kOfflinePolls = 5;     // answers of status 0 in a row that end the wait

// A board seen off line even once during a wait has lost what it was doing.
struct OfflineWatch
{
    int inRow = 0;
    bool seen = false;

    // Notes one status answer; true when the off-line answers in a row end the wait.
    bool note(int status)
    {
        const bool offline = status == JP_STATUS_OFFLINE;
        inRow = offline ? inRow + 1 : 0;
        seen = seen || offline;
        return inRow >= kOfflinePolls;
    }
};

} // namespace boardpoll
