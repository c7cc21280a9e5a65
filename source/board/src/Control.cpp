// Control and inspection API of the simulated board.
#include "Board.h"

namespace jpsim {

using detail::board;

// Every function in this namespace forwards to the object detail::board() returns, and results and
// error text pass through unchanged.
bool configure(const Config& cfg, std::string* error) { return board().configure(cfg, error); }
Config configuration() { return board().configuration(); }
void reset() { board().reset(); }
void useManualClock(bool manual) { board().useManualClock(manual); }
bool advance(int ms) { return board().advance(ms); }
void setLink(bool up) { board().setLink(up); }
void postMessage(std::uintptr_t wParam, std::intptr_t lParam) { board().postMessage(wParam, lParam); }
// Sends the same message postMessage would, with wParam fixed to JP_MSG_EVENT and the event code
// widened into lParam.
void raiseEvent(std::uint32_t code) { board().postMessage(JP_MSG_EVENT, static_cast<std::intptr_t>(code)); }
bool simulateInkSupplyTimeout() { return board().simulateInkSupplyTimeout(); }
void setBoardError(int code) { board().setBoardError(code); }
bool setHeadCurrentTemp(int head, float celsius) { return board().setHeadCurrentTemp(head, celsius); }
bool setHeads(int count, int voltagesPerHead) { return board().setHeads(count, voltagesPerHead); }
void reportHeadCount(int count) { board().reportHeadCount(count); }
// The fault name, result, count and delay go to the board as given; this wrapper checks none of
// them.
bool injectFault(const std::string& fn, long long result, int count, int delayMs)
{
    return board().injectFault(fn, result, count, delayMs);
}
void clearFaults() { board().clearFaults(); }
void forceStatus(int status, int ms) { board().forceStatus(status, ms); }
void clearForcedStatus() { board().clearForcedStatus(); }
void failFirmwareMidway(bool fail) { board().failFirmwareMidway(fail); }
int status() { return board().status(); }
View view() { return board().view(); }
// A null name asks the board for the whole journal; the overload below passes the address of fn so
// the board can filter by it.
std::vector<JournalEntry> journal() { return board().journal(nullptr); }
std::vector<JournalEntry> journal(const std::string& fn) { return board().journal(&fn); }
void clearJournal() { board().clearJournal(); }

// The type of out picks the overload, and each one copies the whole matching record from
// board().records() over it.
void record(_PRINTER_SETTING& out) { out = board().records().printerSetting; }
void record(_BOARD_SETTING& out) { out = board().records().boardSetting; }
void record(_BOARD_DATA& out) { out = board().records().boardData; }
void record(_USER_SET_INFO& out) { out = board().records().userSetInfo; }
void record(_JOB_SETTING& out) { out = board().records().jobSetting; }
void record(_SEVICE_SETTING& out) { out = board().records().serviceSetting; }
void record(_WHITE_INK_CYCLE_PARAM& out) { out = board().records().whiteInkCycle; }
Values values() { return board().values(); }
std::vector<_REALTIME_INFO> heads() { return board().heads(); }
std::vector<unsigned char> lastJobBytes() { return board().lastJobBytes(); }
// The predicate and timeout are forwarded as they are; the board decides how often pred is checked
// and what a false result means.
bool waitFor(const std::function<bool(const View&)>& pred, int timeoutMs) { return board().waitFor(pred, timeoutMs); }

}  // namespace jpsim
