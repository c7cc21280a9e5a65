// Control and inspection of the simulated board, for tests, benchmarks and demo tools only.
// The program never includes this header (its build cannot see it).
// Every function is thread-safe and may be called before SystemInit.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "JobPrint.h"

namespace jpsim {

// Timing, behaviour and first-run records of the board. The names of the members are also the keys
// of the configuration file (JOBPRINT_SIM_CONFIG, "key=value" lines, '#' comments).
struct Config {
    // Durations in milliseconds of board time; every one is multiplied by timeScale.
    int bootMs = 0;
    int moveMs = 1500;
    int liftMs = 2000;
    int measureMs = 4000;
    int calibrationMs = 8000;
    int copyMsPerImage = 2000;
    int firmwareMs = 5000;
    int heatMs = 5000;
    int finishHoldMs = 500;
    double timeScale = 1.0;

    // Streaming
    std::int64_t printBytesPerSec = 4 * 1024 * 1024;
    int minPrintMs = 3000;
    std::int64_t bufferBytes = 8 * 1024 * 1024;
    int progressStepPercent = 1;
    std::int64_t captureLimitBytes = 0;   // 0: no capture
    bool throughput = false;              // no pacing, unbounded buffer

    // The board's build
    int heads = 4;          // heads reported, at most 16
    int voltages = 4;       // voltages per head on first run, at most 16
    int rows = 1;
    std::uint64_t rowColor = 0xF;

    // First-run values of the board's records (used while no state file holds them)
    unsigned printResolution = 720;
    unsigned gratingResolution = 720;
    int colors = 4;
    int groups = 1;
    int headBoards = 1;
    unsigned ports = 0x01;
    unsigned boardWidth = 32;
    unsigned encoder = 1;
    unsigned yResolution = 1200;
    double doubleYRatio = 1.0;
    unsigned char grayMap[4] = {2, 1, 2, 3};
    unsigned uvStatus = 0;
    double setTemperature = 40.0;
    double adjustVoltage = 0.0;
    double baseVoltage = 20.0;
    double ambientTemperature = 25.0;

    // Journal ring size (entries)
    int journalLimit = 4096;

    // "" = JOBPRINT_SIM_STATE, else "jobprint-sim.state" beside the executable; ":memory:" = no file.
    std::string statePath;
    // "" = JOBPRINT_SIM_CONTROL; no control file when both are empty.
    std::string controlPath;
};

// Applies "key=value" lines to cfg. Unknown keys and bad values are errors; the lines before the
// first error stay applied. Returns false with a message naming the line.
bool parseConfig(const std::string& text, Config& cfg, std::string* error = nullptr);

// Replaces the configuration; false (nothing changed) when a value is out of range.
bool configure(const Config& cfg, std::string* error = nullptr);
Config configuration();

// Back to a fresh board: default configuration with state in memory only, first-run records,
// no jobs, empty journal, no faults, no forced status, real clock, link up (when initialised).
// The message callback and window stay registered.
void reset();

// Manual clock: the library runs no thread; advance() ticks the board and delivers its messages
// on the caller's thread, in steps of at most 10 ms.
void useManualClock(bool manual);
bool advance(int ms);   // false when the clock is not manual

// Link and events
void setLink(bool up);                                // link down ends every job and the channel
void postMessage(std::uintptr_t wParam, std::intptr_t lParam);
void raiseEvent(std::uint32_t code);                  // message 20 with the code
bool simulateInkSupplyTimeout();                      // only when the user-set record has it on
void setBoardError(int code);
bool setHeadCurrentTemp(int head, float celsius);     // held until the set temperature changes; NaN and infinity too
bool setHeads(int count, int voltagesPerHead = -1);
// GetRealTimeInfo2 still fills the heads there are but reports count records, as a faulty head
// board might (above 16 too); -1 reports the heads it fills.
void reportHeadCount(int count);

// Faults: the next `count` calls of `fn` (-1: until cleared) sleep `delayMs` outside the lock, then
// return `result` without effect (Printer_Open: 0 gives null; Printer_Send: the byte count). With
// result kPassThrough the call runs normally after the delay. Unknown names return false.
constexpr long long kPassThrough = LLONG_MIN;
bool injectFault(const std::string& fn, long long result, int count = 1, int delayMs = 0);
void clearFaults();
void forceStatus(int status, int ms = -1);   // ms < 0: until cleared
void clearForcedStatus();
void failFirmwareMidway(bool fail);

// Inspection
enum class Link { Down, Booting, Up };
enum class Activity { Idle, Moving, Measuring, Updating };
enum class JobKind { Stream, Copy, Calibration };

struct JobView {
    JobKind kind = JobKind::Stream;
    std::int64_t received = 0;   // bytes the board holds or has printed
    std::int64_t printed = 0;
    std::int64_t expected = -1;  // from the stream's header; -1 unknown
    int percent = 0;             // last percentage posted
    bool closed = false;         // Copy and Calibration jobs are closed from the start
    bool done = false;           // final message posted, leaving the queue
    int images = 0;              // Copy: placements
    int pattern = 0;             // Calibration: pattern
};

struct View {
    bool initialized = false;
    bool manualClock = false;
    double nowMs = 0;
    int status = 0;
    Link link = Link::Down;
    Activity activity = Activity::Idle;
    int moveCode = 0;                // of the running or last move
    double activityRemainingMs = 0;
    std::vector<JobView> jobs;       // front first
    bool paused = false;
    bool channelOpen = false;
    bool channelAborted = false;
    std::int64_t x = 0, y = 0, z = 0;   // pulses moved, signed
    int boardError = 0;
    bool inkSupplyAlarm = false;
    int heads = 0;
    int blockedSenders = 0;
    std::uint64_t messagesPosted = 0;
    std::uint64_t messagesDelivered = 0;
    std::uint64_t firmwareSize = 0;
    std::uint32_t firmwareCrc = 0;
    int firmwareUpdates = 0;         // completed
    std::uint64_t waveSize[JP_MAX_HEADS] = {};
    std::uint32_t waveCrc[JP_MAX_HEADS] = {};
};

struct JournalEntry {
    std::uint64_t seq = 0;         // completion order
    double tMs = 0;                // board clock when the call began
    std::thread::id threadId;
    std::string fn;
    std::vector<long long> ints;
    std::vector<double> doubles;
    long long result = 0;
    std::vector<unsigned char> blob;   // records set, packet headers
};

// Values the board keeps that are not records.
struct Values {
    int language = 0;
    unsigned uvStatus = 0;
    unsigned char grayMap[4] = {};
    int colorDepth = 0;
    int fireHz = 0;
    JP_UV_OFFSETS uvOffsets = {};
    float printSense = 0;
};

int status();
View view();
std::vector<JournalEntry> journal();
void clearJournal();
std::vector<JournalEntry> journal(const std::string& fn);   // entries of one function

// The board's own copies.
void record(_PRINTER_SETTING& out);
void record(_BOARD_SETTING& out);
void record(_BOARD_DATA& out);
void record(_USER_SET_INFO& out);
void record(_JOB_SETTING& out);
void record(_SEVICE_SETTING& out);
void record(_WHITE_INK_CYCLE_PARAM& out);
Values values();
std::vector<_REALTIME_INFO> heads();   // as GetRealTimeInfo2 would fill them

// The bytes of the last stream job, up to captureLimitBytes.
std::vector<unsigned char> lastJobBytes();

// Waits (real time) until pred holds for the board's view; false on timeout. pred runs outside the
// board's lock on a copy of the view.
bool waitFor(const std::function<bool(const View&)>& pred, int timeoutMs);

}  // namespace jpsim
