// The simulated board: one board on one link. One mutex guards all of its state; no call sleeps or
// waits while holding it. The board's own thread (or advance() under the manual clock) ticks the
// model, then delivers messages and writes the state file outside the lock.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JobPrint.h"
#include "JobPrintSim.h"

namespace jpsim {
namespace detail {

using Micros = std::int64_t;

// Board calls, for the journal and fault injection.
enum class Fn : int {
    SystemInit,
    SetMessageWindow,
    SetMessageCallback,
    SystemClose,
    Printer_Abort,
    Printer_IsOpen,
    Printer_Open,
    Printer_Send,
    Printer_Close,
    OpenMulitImagePrinter2,
    Printer_PauseOrResume,
    GetBoardStatus,
    GetBoardError,
    SetLanguage,
    SetPrinterSetting_API,
    GetPrinterSetting_API,
    SetSJobSetting,
    SetSeviceSetting,
    SetUVOffsetDistToFw,
    MoveCmd,
    SendJetCommand,
    SendCalibrateCmd,
    GetStepReviseValue,
    GetRealTimeInfo2,
    SetRealTimeInfo2,
    Down382WaveForm,
    BeginUpdating,
    GetBoardSetting,
    SetBoardSetting,
    GetBoardData,
    SetBoardData,
    GetUserSetInfo,
    SetUserSetInfo,
    SetGetBoardGrayMap,
    SetOutputColorDeep,
    WriteSpeed,
    GetUVStatus,
    SetUVStatus,
    SetWhiteInkCycleParam,
    GetRowNum,
    GetRowColor,
    Count
};

const char* fnName(Fn fn);
bool fnByName(const std::string& name, Fn& fn);

// Everything the board keeps across runs. Plain bytes, so a snapshot is one copy.
struct Records {
    _PRINTER_SETTING printerSetting;
    _BOARD_SETTING boardSetting;
    _BOARD_DATA boardData;
    _USER_SET_INFO userSetInfo;
    _JOB_SETTING jobSetting;
    _SEVICE_SETTING serviceSetting;
    _WHITE_INK_CYCLE_PARAM whiteInkCycle;
    JP_UV_OFFSETS uvOffsets;
    float printSense;
    unsigned char grayMap[4];
    std::uint32_t uvStatus;
    std::int32_t language;
    std::int32_t colorDepth;
    std::int32_t fireHz;
    std::uint64_t firmwareSize;
    std::uint32_t firmwareCrc;
    std::uint64_t waveSize[JP_MAX_HEADS];
    std::uint32_t waveCrc[JP_MAX_HEADS];
    _REALTIME_INFO heads[JP_MAX_HEADS];   // current temperature is not kept
};

Records defaultRecords(const Config& cfg);
std::string serializeRecords(const Records& r);
// Applies the lines it understands; returns the number of keys applied.
int applyRecords(const std::string& text, Records& r);
bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error);
// Removes the temporary files that writes of path by processes no longer running left beside it.
int removeWriteLeftovers(const std::string& path);
bool readFile(const std::string& path, std::string& content);
std::string executableDir();

std::uint32_t crc32(const void* data, std::size_t len, std::uint32_t crc = 0);
bool validateConfig(const Config& cfg, std::string* error);

struct CallArgs {
    std::vector<long long> ints;
    std::vector<double> doubles;
    std::vector<unsigned char> blob;
};

struct Job {
    std::uint64_t id = 0;
    JobKind kind = JobKind::Stream;
    std::int64_t received = 0;
    double printed = 0;
    std::int64_t expected = -1;
    double ratePerUs = 0;   // board bytes per microsecond of real time; < 0 unlimited
    bool closed = false;
    bool done = false;
    std::uint64_t doneSeq = 0;   // final message; the job leaves once it is delivered
    int lastPercent = 0;
    Micros lastAt = 0;
    Micros elapsed = 0;
    Micros duration = 0;
    int images = 0;
    int pattern = 0;
    unsigned char header[84] = {};
    int headerLen = 0;
};

struct Channel {
    bool open = false;
    bool aborted = false;
    std::uintptr_t handle = 0;
    std::uint64_t jobId = 0;
};

struct Fault {
    bool active = false;
    long long result = 0;
    int count = 0;   // -1: until cleared
    int delayMs = 0;
};

struct OutMsg {
    std::uint64_t seq;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

class Board {
public:
    Board();

    // Board calls (Fn order). Each checks initialisation and faults and writes the journal.
    int systemInit();
    int setMessageWindow(JP_HWND hWnd, unsigned msg);
    int setMessageCallback(JP_MESSAGE_CALLBACK cb, void* ctx);
    int systemClose();
    int printerAbort();
    int printerIsOpen();
    JP_HANDLE printerOpen();
    int printerSend(JP_HANDLE h, const void* data, int length);
    int printerClose(JP_HANDLE h);
    int openMultiImage(const _MULTI_IMAGE_INFO* img, int count, double totalHeightIn, double totalWidthIn,
                       bool flag, const void* zero1076);
    int pauseOrResume();
    int getBoardStatus();
    int getBoardError();
    int setLanguage(int lang);
    int setPrinterSetting(const _PRINTER_SETTING* ps);
    int getPrinterSetting(_PRINTER_SETTING* ps);
    int setJobSetting(const _JOB_SETTING* js);
    int setServiceSetting(const _SEVICE_SETTING* ss);
    int setUvOffsets(const JP_UV_OFFSETS& offsets, float printSense);
    int moveCmd(int code, int pulses, int speed);
    int sendJetCommand(int cmd, int value);
    int sendCalibrateCmd(int pattern, int param, const _PRINTER_SETTING* ps);
    int getStepReviseValue(float fineTune, int pass, const _CALIBRATION_SETTING* cs, bool firstPass);
    int getRealTimeInfo(_REALTIME_INFO* heads16, int* count, int mask);
    int setRealTimeInfo(const _REALTIME_INFO* heads, int count, int mask);
    int downWaveForm(const unsigned char* pkt, int length, int flag);
    int beginUpdating(const unsigned char* image, int size);
    int getBoardSetting(_BOARD_SETTING* bs);
    int setBoardSetting(const _BOARD_SETTING* bs);
    int getBoardData(int index, void* rec, int len);
    int setBoardData(int index, const void* rec, int len);
    int getUserSetInfo(_USER_SET_INFO* info);
    int setUserSetInfo(const _USER_SET_INFO* info);
    int grayMap(unsigned char* map, int* out, int mode);
    int setOutputColorDeep(unsigned char depth);
    int writeSpeed(int hertz);
    int getUvStatus(unsigned* word);
    int setUvStatus(unsigned word);
    int setWhiteInkCycle(const _WHITE_INK_CYCLE_PARAM& p);
    int getRowNum();
    std::uint64_t getRowColor(int row);

    // Control
    bool configure(const Config& cfg, std::string* error);
    Config configuration();
    void reset();
    void useManualClock(bool manual);
    bool advance(int ms);
    void setLink(bool up);
    void postMessage(std::uintptr_t wParam, std::intptr_t lParam);
    bool simulateInkSupplyTimeout();
    void setBoardError(int code);
    bool setHeadCurrentTemp(int head, float celsius);
    bool setHeads(int count, int voltagesPerHead);
    void reportHeadCount(int count);
    bool injectFault(const std::string& fn, long long result, int count, int delayMs);
    void clearFaults();
    void forceStatus(int status, int ms);
    void clearForcedStatus();
    void failFirmwareMidway(bool fail);
    int status();
    View view();
    std::vector<JournalEntry> journal(const std::string* fn);
    void clearJournal();
    Records records();
    Values values();
    std::vector<_REALTIME_INFO> heads();
    std::vector<unsigned char> lastJobBytes();
    bool waitFor(const std::function<bool(const View&)>& pred, int timeoutMs);

private:
    using Lock = std::unique_lock<std::mutex>;

    // Runs a board call: initialisation and fault checks, then body(lock) under the lock, then the
    // journal entry. body may wait on a condition variable with the lock.
    template <typename Body>
    long long call(Fn fn, CallArgs args, bool anyState, Body&& body);

    Micros realNowLocked() const;
    Micros nowLocked() const;
    Micros scaled(double ms) const;
    int statusLocked(Micros now) const;
    std::uint64_t postLocked(std::uintptr_t wParam, std::intptr_t lParam);
    void journalLocked(const char* fn, Micros t0, CallArgs&& args, long long result);
    bool takeFaultLocked(Fn fn, Fault& out);
    bool onLine() const { return initialized_ && link_ == Link::Up; }
    void markDirtyLocked() { dirty_ = true; }

    void tickLocked(Micros now);
    void progressFrontLocked(Job& job, Micros now);
    void endActivityLocked(Micros now, bool completed);
    void setLinkLocked(bool up);
    void clearPrintLocked();
    Job* findJobLocked(std::uint64_t id);
    float currentTempLocked(int head, Micros now) const;
    void fillHeadLocked(int head, Micros now, _REALTIME_INFO& out) const;
    void resetHeadsRuntimeLocked(Micros now);
    void computeStreamRateLocked(Job& job) const;
    View viewLocked(Micros now) const;
    bool applyControlLineLocked(const std::string& line);

    // One step of the board outside the caller's lock: tick (advancing the manual clock by dtUs),
    // deliver, write state, read the control file. Needs work_.
    void stepWork(Micros dtUs);
    void deliverPending();
    void pollControlFile(Micros now);
    void threadMain(std::shared_ptr<std::atomic<bool>> stop);
    void startThreadLocked();
    std::thread takeThreadLocked();
    static void joinOrDetach(std::thread& t);

    mutable std::mutex m_;
    std::condition_variable sendCv_;    // blocked senders
    std::condition_variable simCv_;     // wakes the board's thread
    std::condition_variable stateCv_;   // waitFor
    // Serialises steps, message delivery, state writes and the control file.
    std::mutex work_;
    std::atomic<std::thread::id> workOwner_{};
    std::atomic<std::uint64_t> generation_{0};

    Config cfg_;
    bool initialized_ = false;
    bool manual_ = false;
    std::chrono::steady_clock::time_point epoch_;
    Micros offset_ = 0;
    Micros manualNow_ = 0;
    Micros lastTick_ = 0;

    Link link_ = Link::Down;
    Micros bootStart_ = 0, bootEnd_ = 0;
    int bootPhase_ = 0;

    Activity activity_ = Activity::Idle;
    Micros actStart_ = 0, actEnd_ = 0;
    int moveCode_ = 0;
    int movePulses_ = 0;
    std::int64_t x_ = 0, y_ = 0, z_ = 0;
    std::uint64_t pendingFwSize_ = 0;
    std::uint32_t pendingFwCrc_ = 0;
    int firmwareUpdates_ = 0;

    std::deque<Job> jobs_;
    bool paused_ = false;
    Channel channel_;
    std::uint64_t nextJobId_ = 0;
    std::uintptr_t nextHandle_ = 0x4A500000u;
    Micros finishedUntil_ = 0;
    int blockedSenders_ = 0;
    std::vector<unsigned char> capture_;

    int forced_ = -1;
    Micros forcedUntil_ = -1;
    int boardError_ = 0;
    bool inkAlarm_ = false;
    bool failFirmware_ = false;
    std::array<Fault, static_cast<int>(Fn::Count)> faults_{};

    Records rec_;
    bool freshRecords_ = true;   // in memory: rebuild first-run records at the next SystemInit
    bool dirty_ = false;
    Micros writeRetryAt_ = 0;
    bool writeErrorShown_ = false;
    std::string statePath_;   // empty: memory only
    int headCount_ = 4;
    int reportedHeadCount_ = -1;   // what GetRealTimeInfo2 reports; -1: the heads it fills
    float tempFrom_[JP_MAX_HEADS] = {};
    Micros tempAt_[JP_MAX_HEADS] = {};
    bool tempPinned_[JP_MAX_HEADS] = {};
    float tempPinnedValue_[JP_MAX_HEADS] = {};

    std::deque<OutMsg> outbox_;
    std::uint64_t postedSeq_ = 0;
    std::uint64_t deliveredSeq_ = 0;
    JP_MESSAGE_CALLBACK cb_ = nullptr;
    void* cbCtx_ = nullptr;
    JP_HWND hwnd_ = 0;
    unsigned msgNo_ = 0;
    bool windowSet_ = false;

    std::deque<JournalEntry> journal_;
    std::uint64_t journalSeq_ = 0;

    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> threadStop_;

    // Control file: touched only by the work_ holder.
    std::string controlPath_;
    std::uint64_t controlOffset_ = 0;
    std::string controlPartial_;
    Micros nextControlPoll_ = 0;
};

Board& board();

}  // namespace detail
}  // namespace jpsim
