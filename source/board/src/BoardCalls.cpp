// The board calls: what the simulated board does with each of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sys/stat.h>

#include "Board.h"

namespace jpsim {
namespace detail {

namespace {

// Length of a print stream header. printerSend gathers this many leading bytes into Job::header
// before sizing the stream, and copyPathUsable requires a file at least this long.
constexpr int kHeaderSize = 84;
// Upper bound on the bytes bytesOf copies into a journal entry, so a large array argument cannot
// grow the journal without limit.
constexpr std::size_t kMaxJournalBlob = 64 * 1024;

// Size a well-formed print stream has according to its header; -1 when the header is not sane.
std::int64_t expectedStreamSize(const unsigned char* h)
{
    // The header is read as signed 32-bit fields at fixed byte offsets. Any non-positive dimension
    // or resolution, or a bit depth other than 1 or 2, makes the size unknown (-1), which leaves
    // Job::expected unset.
    const auto width = jp_get<std::int32_t>(h, 8);
    const auto height = jp_get<std::int32_t>(h, 12);
    const auto colors = jp_get<std::int32_t>(h, 16);
    const auto bpp = jp_get<std::int32_t>(h, 20);
    const auto xdpi = jp_get<std::int32_t>(h, 24);
    const auto ydpi = jp_get<std::int32_t>(h, 28);
    if (width <= 0 || height <= 0 || colors <= 0 || xdpi <= 0 || ydpi <= 0 || (bpp != 1 && bpp != 2)) return -1;
    // Each colour plane row is rounded up to whole bytes: width 1000 at 2 bits gives (2000 + 7) /
    // 8 = 250 bytes, and width 3 at 1 bit gives 1 byte. The 64-bit product keeps large images from
    // overflowing int.
    const std::int64_t planeLine = (std::int64_t(width) * bpp + 7) / 8;
    // The size is the header plus planes times rows. With 250-byte rows, 4 colours and 100 rows
    // the expected size is 84 + 250 * 4 * 100 = 100084 bytes.
    return kHeaderSize + planeLine * colors * height;
}

// Only these pattern numbers start a calibration job; sendCalibrateCmd answers any other with
// JP_CALIBRATE_REFUSED.
bool isCalibrationPattern(int pattern)
{
    switch (pattern) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 13: case 15: case 16: case 18: case 22:
        return true;
    default:
        return false;
    }
}

// Copies n objects of T byte for byte into a journal blob. A null pointer gives an empty blob, and
// the copy stops at kMaxJournalBlob bytes.
template <typename T>
std::vector<unsigned char> bytesOf(const T* p, std::size_t n = 1)
{
    if (!p) return {};
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(b, b + std::min(sizeof(T) * n, kMaxJournalBlob));
}

// A copy-print path must be a NUL-terminated file name of a file that starts with a whole header.
bool copyPathUsable(const char (&path)[264])
{
    // The fixed 264-byte field need not hold a terminator, so memchr confirms one exists before
    // fopen reads the field as a C string; an empty name is refused outright.
    if (std::memchr(path, '\0', sizeof path) == nullptr || path[0] == '\0') return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char header[kHeaderSize];
    // A file shorter than the header fails even though it opens; the header bytes themselves are
    // not examined.
    const bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    return ok;
}

// Named wrapper that setRealTimeInfo uses to reject NaN and infinite floats.
bool finite(float v)
{
    return std::isfinite(v);
}

}  // namespace

// Shared frame of every board call that goes through it. An uninitialised board answers 0 unless
// anyState is set, and that refusal is journaled too. An injected fault is consulted only after
// that check, and a fault with a delay sleeps with m_ released so other calls and the board's
// thread keep running.
template <typename Body>
long long Board::call(Fn fn, CallArgs args, bool anyState, Body&& body)
{
    Lock lk(m_);
    const Micros t0 = nowLocked();
    if (!initialized_ && !anyState) {
        journalLocked(fnName(fn), t0, std::move(args), 0);
        return 0;
    }
    Fault f;
    if (takeFaultLocked(fn, f)) {
        if (f.delayMs > 0) {
            lk.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
            lk.lock();
        }
        // A fault with a real result replaces the body entirely: no state changes, only the
        // journal entry and a wake-up of waitFor.
        if (f.result != kPassThrough) {
            journalLocked(fnName(fn), t0, std::move(args), f.result);
            stateCv_.notify_all();
            return f.result;
        }
        // During a pass-through fault's delay another thread may have run SystemClose, so
        // initialisation is checked again before the body runs.
        if (!initialized_ && !anyState) {
            journalLocked(fnName(fn), t0, std::move(args), 0);
            return 0;
        }
    }
    // The body gets the held lock so printerSend can wait on sendCv_. It also gets args so it can
    // add values such as a reported count, and these are journaled together with the result.
    const long long result = body(lk, args);
    journalLocked(fnName(fn), t0, std::move(args), result);
    // Wakes waitFor after every completed call, since any call may have changed what the view
    // shows.
    stateCv_.notify_all();
    return result;
}

// ---- life cycle --------------------------------------------------------------------------------

int Board::systemInit()
{
    // SystemInit runs in three steps: a check under m_, then reading configuration, environment
    // and files with no lock held, then committing everything under work_ and m_.
    Config c;
    {
        Lock lk(m_);
        // A second SystemInit while the board is running changes nothing and still reports
        // success.
        if (initialized_) {
            journalLocked(fnName(Fn::SystemInit), nowLocked(), {}, 1);
            return 1;
        }
        c = cfg_;
    }

    // Environment and files are read before the lock is taken.
    const Config before = c;
    std::string error;
    // Overrides apply in order: the configuration file, then the time scale, then the throughput
    // variable, each parsed into c. A read or parse failure is reported on stderr and leaves the
    // values already in c.
    if (const char* path = std::getenv("JOBPRINT_SIM_CONFIG"); path && *path) {
        std::string text;
        if (!readFile(path, text))
            std::fprintf(stderr, "jobprint-sim: cannot read the configuration %s\n", path);
        else if (!parseConfig(text, c, &error))
            std::fprintf(stderr, "jobprint-sim: %s: %s\n", path, error.c_str());
    }
    if (const char* v = std::getenv("JOBPRINT_SIM_TIMESCALE"); v && *v) {
        if (!parseConfig(std::string("timeScale=") + v, c, &error))
            std::fprintf(stderr, "jobprint-sim: JOBPRINT_SIM_TIMESCALE: %s\n", error.c_str());
    }
    if (const char* v = std::getenv("JOBPRINT_SIM_THROUGHPUT"); v && *v) {
        if (!parseConfig(std::string("throughput=") + v, c, &error))
            std::fprintf(stderr, "jobprint-sim: JOBPRINT_SIM_THROUGHPUT: %s\n", error.c_str());
    }
    // Validation covers the merged result. On failure every override is dropped together and the
    // configuration from before this SystemInit stays.
    if (!validateConfig(c, &error)) {
        std::fprintf(stderr, "jobprint-sim: configuration ignored: %s\n", error.c_str());
        c = before;
    }

    // The state path comes from the configuration, else JOBPRINT_SIM_STATE, else a file beside the
    // executable. ":memory:" becomes the empty path, which keeps the records in memory only.
    std::string statePath = c.statePath;
    if (statePath.empty()) {
        const char* env = std::getenv("JOBPRINT_SIM_STATE");
        statePath = env && *env ? env : executableDir() + "/jobprint-sim.state";
    }
    if (statePath == ":memory:") statePath.clear();
    if (!statePath.empty()) removeWriteLeftovers(statePath);
    std::string stateText;
    // haveState is false for a memory-only board and for a missing or unreadable file; the
    // defaults then stand alone.
    const bool haveState = !statePath.empty() && readFile(statePath, stateText);

    // The control path follows the configuration, then JOBPRINT_SIM_CONTROL; with neither set
    // there is no control file.
    std::string controlPath = c.controlPath;
    if (controlPath.empty()) {
        const char* env = std::getenv("JOBPRINT_SIM_CONTROL");
        if (env) controlPath = env;
    }
    std::uint64_t controlOffset = 0;
    struct stat st;
    // Only lines appended after start-up count.
    if (!controlPath.empty() && ::stat(controlPath.c_str(), &st) == 0) controlOffset = std::uint64_t(st.st_size);

    // work_ is taken before m_ so the commit cannot interleave with a step, a delivery or a state
    // write. When this thread already owns work_, as in a call made from a message callback during
    // delivery, locking it again would deadlock, so the lock is skipped.
    std::unique_lock<std::mutex> w(work_, std::defer_lock);
    if (workOwner_.load() != std::this_thread::get_id()) w.lock();
    Lock lk(m_);
    const Micros now = nowLocked();
    // Another thread may have finished SystemInit while this one read files without the lock; the
    // later caller then only reports success.
    if (initialized_) {
        journalLocked(fnName(Fn::SystemInit), now, {}, 1);
        return 1;
    }
    cfg_ = c;
    // With a state path, records are rebuilt from defaults plus the state file. In memory they are
    // rebuilt only on the first SystemInit, so a memory-only board keeps its records across
    // SystemClose and SystemInit.
    if (!statePath.empty() || freshRecords_) {
        rec_ = defaultRecords(cfg_);
        if (haveState) applyRecords(stateText, rec_);
    }
    freshRecords_ = false;
    statePath_ = statePath;
    // The records just loaded match the file, so no write is pending.
    dirty_ = false;
    writeRetryAt_ = 0;
    writeErrorShown_ = false;
    headCount_ = cfg_.heads;
    lastTick_ = now;
    resetHeadsRuntimeLocked(now);
    clearPrintLocked();
    activity_ = Activity::Idle;
    finishedUntil_ = 0;
    capture_.clear();
    outbox_.clear();
    // Messages posted but not delivered before this start are dropped. Marking them delivered,
    // instead of resetting the counters, keeps sequence numbers rising across runs.
    deliveredSeq_ = postedSeq_;
    windowSet_ = false;
    hwnd_ = 0;
    msgNo_ = 0;
    initialized_ = true;
    // A new generation makes any back-pressure wait or delivery begun under the previous run stop.
    ++generation_;
    // A boot time that scales to zero or less brings the link up at once. Otherwise the link is
    // Booting from now until bootEnd_.
    const Micros boot = scaled(cfg_.bootMs);
    if (boot > 0) {
        link_ = Link::Booting;
        bootStart_ = now;
        bootEnd_ = now + boot;
        bootPhase_ = 0;
    } else {
        link_ = Link::Up;
    }
    controlPath_ = controlPath;
    controlOffset_ = controlOffset;
    controlPartial_.clear();
    nextControlPoll_ = 0;
    // Under the manual clock no thread is started; advance() steps the board instead.
    if (!manual_) startThreadLocked();
    journalLocked(fnName(Fn::SystemInit), now, {}, 1);
    return 1;
}

// SystemClose stops the board under m_, then joins its thread and writes the last state outside
// m_, and then drops the message targets. Closing an uninitialised board returns 0.
int Board::systemClose()
{
    std::thread t;
    std::string snapshot, path;
    {
        Lock lk(m_);
        const Micros now = nowLocked();
        if (!initialized_) {
            journalLocked(fnName(Fn::SystemClose), now, {}, 0);
            return 0;
        }
        initialized_ = false;
        ++generation_;   // a delivery in progress stops before its next message
        clearPrintLocked();
        activity_ = Activity::Idle;
        link_ = Link::Down;
        finishedUntil_ = 0;
        // The thread is taken out under the lock and joined only after the lock is released,
        // because the thread needs m_ to finish its step.
        t = takeThreadLocked();
        // Only unsaved changes are written. The snapshot is taken here, under the lock, so later
        // changes cannot slip into it.
        if (!statePath_.empty() && dirty_) {
            snapshot = serializeRecords(rec_);
            path = statePath_;
            dirty_ = false;
        }
        journalLocked(fnName(Fn::SystemClose), now, {}, 1);
    }
    joinOrDetach(t);
    // Waits for a delivery running on another thread (manual clock) to return from its callback.
    std::unique_lock<std::mutex> w(work_, std::defer_lock);
    if (workOwner_.load() != std::this_thread::get_id()) w.lock();
    // The file is written while work_ is held, so this write cannot overlap a state write made by
    // a step.
    if (!path.empty()) {
        std::string error;
        if (!writeFileAtomically(path, snapshot, &error)) std::fprintf(stderr, "jobprint-sim: %s\n", error.c_str());
    }
    Lock lk(m_);
    // The callback and window are cleared only once work_ is held, so no delivery is in progress
    // when they go.
    cb_ = nullptr;
    cbCtx_ = nullptr;
    windowSet_ = false;
    hwnd_ = 0;
    msgNo_ = 0;
    outbox_.clear();
    // Messages still queued from the closed run are discarded, not delivered later.
    deliveredSeq_ = postedSeq_;
    stateCv_.notify_all();
    return 1;
}

// Requires initialisation (anyState false). SystemInit and SystemClose reset the window, its
// message number and windowSet_ again.
int Board::setMessageWindow(JP_HWND hWnd, unsigned msg)
{
    CallArgs a;
    a.ints = std::vector<long long>{static_cast<long long>(hWnd), static_cast<long long>(msg)};
    return static_cast<int>(call(Fn::SetMessageWindow, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        hwnd_ = hWnd;
        msgNo_ = msg;
        windowSet_ = true;
        // The window learns the link state it missed.
        if (link_ == Link::Up) postLocked(JP_MSG_LINK, 1);
        return 1;
    }));
}

// The callback may be set before SystemInit (anyState true). SystemInit keeps it and only
// SystemClose clears it. The journal records only whether a callback was given, not the pointer.
int Board::setMessageCallback(JP_MESSAGE_CALLBACK cb, void* ctx)
{
    CallArgs a;
    a.ints = std::vector<long long>{cb ? 1 : 0};
    return static_cast<int>(call(Fn::SetMessageCallback, std::move(a), true, [&](Lock&, CallArgs&) -> long long {
        cb_ = cb;
        cbCtx_ = ctx;
        return 1;
    }));
}

// ---- printing ----------------------------------------------------------------------------------

int Board::printerAbort()
{
    // Drops every job at once, printed or not, and unpauses. An open channel stays open but
    // aborted, so later sends return 0 until Printer_Close.
    return static_cast<int>(call(Fn::Printer_Abort, {}, false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        jobs_.clear();
        paused_ = false;
        if (channel_.open) channel_.aborted = true;
        finishedUntil_ = nowLocked();
        // Wakes senders blocked on back-pressure so they see the abort and return 0.
        sendCv_.notify_all();
        return 1;
    }));
}

int Board::printerIsOpen()
{
    return static_cast<int>(call(Fn::Printer_IsOpen, {}, false, [&](Lock&, CallArgs&) -> long long {
        // The channel is reported only while the link is up; an open channel behind a link that is
        // down reads as closed.
        return onLine() && channel_.open ? 1 : 0;
    }));
}

// Opens the stream channel and its job together. 0 is the failure handle, returned when the board
// is offline or a channel is already open.
JP_HANDLE Board::printerOpen()
{
    const long long h = call(Fn::Printer_Open, {}, false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || channel_.open) return 0;
        Job j;
        j.id = ++nextJobId_;
        j.kind = JobKind::Stream;
        j.lastAt = nowLocked();
        computeStreamRateLocked(j);
        jobs_.push_back(j);
        // Handles advance by 0x10 per open, so a handle from an earlier stream does not match the
        // current channel.
        nextHandle_ += 0x10;
        channel_ = Channel{true, false, nextHandle_, j.id};
        // Capture restarts with each stream, so lastJobBytes holds only the most recent stream.
        capture_.clear();
        return static_cast<long long>(nextHandle_);
    });
    return reinterpret_cast<JP_HANDLE>(static_cast<std::uintptr_t>(h));
}

// Accepts data only on the open, unaborted channel, and a null handle is taken to mean the current
// channel. The result is the whole length when accepted and 0 otherwise.
int Board::printerSend(JP_HANDLE h, const void* data, int length)
{
    CallArgs a;
    a.ints = std::vector<long long>{length};
    return static_cast<int>(call(Fn::Printer_Send, std::move(a), false, [&](Lock& lk, CallArgs&) -> long long {
        // Zero or negative lengths and null data are refused before any state is examined.
        if (length <= 0 || !data) return 0;
        const auto handle = reinterpret_cast<std::uintptr_t>(h);
        if (!onLine() || !channel_.open || channel_.aborted || (handle && handle != channel_.handle)) return 0;
        // The handle, job and generation are fixed before waiting, so a channel reopened or a
        // board restarted during the wait is detected rather than written into.
        const std::uintptr_t mine = channel_.handle;
        const std::uint64_t jobId = channel_.jobId;
        const std::uint64_t gen = generation_.load();
        Job* job = nullptr;
        // Back-pressure: wait, with the lock released, until the board's buffer has room. Abort,
        // link loss, close or SystemClose end the wait with nothing accepted.
        for (;;) {
            if (!onLine() || generation_.load() != gen || !channel_.open || channel_.aborted ||
                channel_.handle != mine)
                return 0;
            job = findJobLocked(jobId);
            if (!job) return 0;
            const std::int64_t backlog = job->received - static_cast<std::int64_t>(job->printed);
            // When cfg_.throughput is set there is no back-pressure, and an empty backlog accepts
            // any length, even one larger than the buffer. Example: with a buffer of 1000, a
            // backlog of 800 and a length of 300, 1100 exceeds the buffer, so the sender waits
            // until the backlog falls to 700 or less.
            if (cfg_.throughput || backlog <= 0 || backlog + length <= cfg_.bufferBytes) break;
            // blockedSenders_ counts the callers waiting here, and stateCv_ is notified so waitFor
            // can observe a blocked sender.
            ++blockedSenders_;
            stateCv_.notify_all();
            sendCv_.wait(lk);
            --blockedSenders_;
        }
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The header may arrive split over several sends. A first send of 50 bytes stores 50; a
        // second of 100 copies only the remaining 34 header bytes, while all 100 count as
        // received.
        if (job->headerLen < kHeaderSize) {
            const int take = std::min(kHeaderSize - job->headerLen, length);
            std::memcpy(job->header + job->headerLen, bytes, static_cast<std::size_t>(take));
            job->headerLen += take;
            if (job->headerLen == kHeaderSize) {
                // Once the header is whole the expected size becomes known (or -1), and the print
                // rate is recomputed with it.
                job->expected = expectedStreamSize(job->header);
                computeStreamRateLocked(*job);
            }
        }
        job->received += length;
        // Capture is bounded by captureLimitBytes. Bytes past the limit are accepted but not kept,
        // and a limit of 0 or less keeps nothing.
        if (cfg_.captureLimitBytes > 0) {
            const auto room = static_cast<std::size_t>(
                std::max<std::int64_t>(0, cfg_.captureLimitBytes - static_cast<std::int64_t>(capture_.size())));
            const std::size_t n = std::min(room, static_cast<std::size_t>(length));
            capture_.insert(capture_.end(), bytes, bytes + n);
        }
        return length;
    }));
}

// A null handle closes the current channel, and a mismatched handle returns 0. An aborted channel
// is closed without marking any job, since the abort already removed its job.
int Board::printerClose(JP_HANDLE h)
{
    return static_cast<int>(call(Fn::Printer_Close, {}, false, [&](Lock&, CallArgs&) -> long long {
        const auto handle = reinterpret_cast<std::uintptr_t>(h);
        if (!channel_.open || (handle && handle != channel_.handle)) return 0;
        if (!channel_.aborted) {
            // The job is marked closed, meaning no more data follows, and it stays in jobs_ to
            // finish printing.
            if (Job* j = findJobLocked(channel_.jobId)) j->closed = true;
        }
        channel_ = Channel{};
        // Senders still waiting wake, see the channel closed and return 0.
        sendCv_.notify_all();
        return 1;
    }));
}

// Starts a copy job from a list of image files; zero1076 is not used. The file checks open files
// on disk, so they run before call() takes m_.
int Board::openMultiImage(const _MULTI_IMAGE_INFO* img, int count, double totalHeightIn, double totalWidthIn,
                          bool flag, const void* zero1076)
{
    (void)zero1076;
    CallArgs a;
    a.ints = std::vector<long long>{count, flag ? 1 : 0};
    a.doubles = std::vector<double>{totalHeightIn, totalWidthIn};
    // A null list or a count below 1 is unusable, and the journal blob is then empty.
    bool usable = img != nullptr && count >= 1;
    if (usable) {
        a.blob = bytesOf(img, static_cast<std::size_t>(count));
        // Files are checked before the lock is taken; each distinct path once.
        std::map<std::string, bool> checked;
        // A path already checked reuses its result, and the first unusable path stops the scan.
        for (int i = 0; i < count && usable; ++i) {
            const char* p = img[i].szFilePath;
            // strnlen bounds the key to the field size, because an unterminated field can reach
            // this point; copyPathUsable then rejects it.
            const std::string key(p, strnlen(p, sizeof img[i].szFilePath));
            auto it = checked.find(key);
            if (it == checked.end()) it = checked.emplace(key, copyPathUsable(img[i].szFilePath)).first;
            usable = it->second;
        }
    }
    return static_cast<int>(call(Fn::OpenMulitImagePrinter2, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !usable) return 0;
        Job j;
        j.id = ++nextJobId_;
        j.kind = JobKind::Copy;
        // A copy job has all its input from the start, so it is closed on creation. It lasts
        // copyMsPerImage per image: for example, 3 images at 500 ms give 1500 ms before scaling.
        j.closed = true;
        j.images = count;
        j.duration = scaled(double(cfg_.copyMsPerImage) * count);
        j.lastAt = nowLocked();
        jobs_.push_back(j);
        return 1;
    }));
}

// Pause toggles only while a job exists. With no jobs the call returns 0 and paused_ stays as it
// was.
int Board::pauseOrResume()
{
    return static_cast<int>(call(Fn::Printer_PauseOrResume, {}, false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || jobs_.empty()) return 0;
        paused_ = !paused_;
        jobs_.front().lastAt = nowLocked();
        return 1;
    }));
}

int Board::getBoardStatus()
{
    // statusLocked derives the status from the current time on every call.
    return static_cast<int>(
        call(Fn::GetBoardStatus, {}, false, [&](Lock&, CallArgs&) -> long long { return statusLocked(nowLocked()); }));
}

int Board::getBoardError()
{
    // Returns the last error code, which later calls such as moveCmd or beginUpdating overwrite;
    // reading the code does not clear it.
    return static_cast<int>(call(Fn::GetBoardError, {}, false, [&](Lock&, CallArgs&) -> long long { return boardError_; }));
}

// ---- print preparation -------------------------------------------------------------------------

int Board::setLanguage(int lang)
{
    CallArgs a;
    a.ints = std::vector<long long>{lang};
    // Each setter from here on stores its value whole and marks the records dirty, so the next
    // state write includes it. An offline board or a null input changes nothing and returns 0.
    return static_cast<int>(call(Fn::SetLanguage, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        rec_.language = lang;
        markDirtyLocked();
        return 1;
    }));
}

int Board::setPrinterSetting(const _PRINTER_SETTING* ps)
{
    CallArgs a;
    a.blob = bytesOf(ps);
    return static_cast<int>(call(Fn::SetPrinterSetting_API, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !ps) return 0;
        rec_.printerSetting = *ps;
        markDirtyLocked();
        return 1;
    }));
}

int Board::getPrinterSetting(_PRINTER_SETTING* ps)
{
    // Reads do not mark the records dirty.
    return static_cast<int>(call(Fn::GetPrinterSetting_API, {}, false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !ps) return 0;
        *ps = rec_.printerSetting;
        return 1;
    }));
}

int Board::setJobSetting(const _JOB_SETTING* js)
{
    CallArgs a;
    a.blob = bytesOf(js);
    return static_cast<int>(call(Fn::SetSJobSetting, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !js) return 0;
        rec_.jobSetting = *js;
        markDirtyLocked();
        return 1;
    }));
}

int Board::setServiceSetting(const _SEVICE_SETTING* ss)
{
    CallArgs a;
    a.blob = bytesOf(ss);
    return static_cast<int>(call(Fn::SetSeviceSetting, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !ss) return 0;
        rec_.serviceSetting = *ss;
        markDirtyLocked();
        return 1;
    }));
}

// The journal records each offset and the sensitivity as doubles, and also the raw struct as a
// blob.
int Board::setUvOffsets(const JP_UV_OFFSETS& offsets, float printSense)
{
    CallArgs a;
    for (float d : offsets.dist) a.doubles.push_back(d);
    a.doubles.push_back(printSense);
    a.blob = bytesOf(&offsets);
    return static_cast<int>(call(Fn::SetUVOffsetDistToFw, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        rec_.uvOffsets = offsets;
        rec_.printSense = printSense;
        markDirtyLocked();
        return 1;
    }));
}

// ---- motion ------------------------------------------------------------------------------------

int Board::moveCmd(int code, int pulses, int speed)
{
    CallArgs a;
    a.ints = std::vector<long long>{code, pulses, speed};
    return static_cast<int>(call(Fn::MoveCmd, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // A code outside JP_MOVE_CAR_LEFT..JP_MOVE_LIFT_DOWN, or any move while a job exists or
        // firmware is updating, sets boardError_ to 83 and returns 0.
        if (!onLine()) return 0;
        // No motion under a job: a lift would wait for "ready" that a held print never gives.
        if (code < JP_MOVE_CAR_LEFT || code > JP_MOVE_LIFT_DOWN || !jobs_.empty() ||
            activity_ == Activity::Updating) {
            boardError_ = 83;
            return 0;
        }
        const Micros now = nowLocked();
        // endActivityLocked with completed false ends the earlier move or measurement without
        // counting it as finished.
        if (activity_ != Activity::Idle) endActivityLocked(now, false);   // a new move replaces the running one
        activity_ = Activity::Moving;
        moveCode_ = code;
        movePulses_ = pulses;
        actStart_ = now;
        // Codes up to JP_MOVE_BELT_4 last moveMs and the rest last liftMs, both scaled; pulses and
        // speed do not change the duration.
        actEnd_ = now + scaled(code <= JP_MOVE_BELT_4 ? cfg_.moveMs : cfg_.liftMs);
        return 1;
    }));
}

int Board::sendJetCommand(int cmd, int value)
{
    CallArgs a;
    a.ints = std::vector<long long>{cmd, value};
    return static_cast<int>(call(Fn::SendJetCommand, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        const Micros now = nowLocked();
        // Unknown commands succeed and have no effect.
        switch (cmd) {
        case JP_JET_STOP_MOTION:
            // Stop motion ends a move or a measurement. It leaves an idle board or a firmware
            // update untouched.
            if (activity_ == Activity::Moving || activity_ == Activity::Measuring) endActivityLocked(now, false);
            return 1;
        case JP_JET_CANCEL_MEASURE:
            if (activity_ == Activity::Measuring) endActivityLocked(now, false);
            return 1;
        case JP_JET_MEASURE:
            // A measurement needs no job and no firmware update in progress; a running move is
            // ended first.
            if (!jobs_.empty() || activity_ == Activity::Updating) return 0;
            if (activity_ != Activity::Idle) endActivityLocked(now, false);
            activity_ = Activity::Measuring;
            actStart_ = now;
            actEnd_ = now + scaled(cfg_.measureMs);
            return 1;
        case JP_JET_ACK_EVENT:
            // Only the ink supply overtime event clears inkAlarm_. Acknowledging any other event
            // value just succeeds.
            if (static_cast<std::uint32_t>(value) == JP_EVENT_INK_SUPPLY_OVERTIME) inkAlarm_ = false;
            return 1;
        default:
            return 1;
        }
    }));
}

// ---- calibration -------------------------------------------------------------------------------

int Board::sendCalibrateCmd(int pattern, int param, const _PRINTER_SETTING* ps)
{
    CallArgs a;
    a.ints = std::vector<long long>{pattern, param};
    a.blob = bytesOf(ps);
    return static_cast<int>(call(Fn::SendCalibrateCmd, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // The call is refused when the board is offline, the pattern is unknown or no settings are
        // given. It reports busy when a job or firmware update is in progress. The two answers let
        // the caller tell bad input apart from an occupied board.
        if (!onLine() || !isCalibrationPattern(pattern) || !ps) return JP_CALIBRATE_REFUSED;
        if (!jobs_.empty() || activity_ == Activity::Updating) return JP_CALIBRATE_BUSY;
        // The settings passed with the command replace the stored printer setting before the
        // pattern prints.
        rec_.printerSetting = *ps;
        markDirtyLocked();
        Job j;
        j.id = ++nextJobId_;
        j.kind = JobKind::Calibration;
        j.closed = true;
        j.pattern = pattern;
        j.duration = scaled(cfg_.calibrationMs);
        j.lastAt = nowLocked();
        jobs_.push_back(j);
        return JP_CALIBRATE_STARTED;
    }));
}

// Answers without initialisation (anyState true) and never touches board state.
int Board::getStepReviseValue(float fineTune, int pass, const _CALIBRATION_SETTING* cs, bool firstPass)
{
    CallArgs a;
    a.ints = std::vector<long long>{pass, firstPass ? 1 : 0};
    a.doubles = std::vector<double>{fineTune};
    a.blob = bytesOf(cs);
    return static_cast<int>(call(Fn::GetStepReviseValue, std::move(a), true, [&](Lock&, CallArgs&) -> long long {
        long long base = 0;
        if (cs) {
            base = cs->nStepPerHead;
            // The per-pass table is used only after the first pass and for passes 1 to 108;
            // otherwise nStepPerHead stands. For example, pass 3 when not the first pass gives
            // nPassStepArray[2].
            if (!firstPass && pass >= 1 && pass <= 108) base = cs->nPassStepArray[pass - 1];
        }
        // fineTune is rounded to the nearest step, and NaN or infinity counts as 0; base 1000 with
        // 2.6 gives 1003. The clamps keep both the rounding and the sum within int.
        const long long tune = std::isfinite(fineTune) ? std::llround(std::clamp(double(fineTune), -1e9, 1e9)) : 0;
        return std::clamp<long long>(base + tune, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }));
}

// ---- heads -------------------------------------------------------------------------------------

int Board::getRealTimeInfo(_REALTIME_INFO* heads16, int* count, int mask)
{
    CallArgs a;
    a.ints = std::vector<long long>{mask};
    return static_cast<int>(call(Fn::GetRealTimeInfo2, std::move(a), false, [&](Lock&, CallArgs& args) -> long long {
        if (!onLine() || !heads16 || !count) return 0;
        const Micros now = nowLocked();
        // At most JP_MAX_HEADS entries are written, and entries beyond headCount_ are left
        // untouched.
        const int n = std::min(headCount_, JP_MAX_HEADS);
        for (int i = 0; i < n; ++i) fillHeadLocked(i, now, heads16[i]);
        *count = reportedHeadCount_ >= 0 ? reportedHeadCount_ : n;
        // The reported count is added to the journal arguments, which call() records after the
        // body.
        args.ints.push_back(*count);
        return 1;
    }));
}

// mask selects which fields are taken: set temperature, adjust voltages and base voltages. Heads
// beyond headCount_ are ignored, and a count of 0 succeeds and only marks the records dirty.
int Board::setRealTimeInfo(const _REALTIME_INFO* heads, int count, int mask)
{
    CallArgs a;
    a.ints = std::vector<long long>{count, mask};
    if (heads && count > 0) a.blob = bytesOf(heads, static_cast<std::size_t>(std::min(count, JP_MAX_HEADS)));
    return static_cast<int>(call(Fn::SetRealTimeInfo2, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || count < 0 || (count > 0 && !heads)) return 0;
        const int n = std::min(count, headCount_);
        // Check everything first, so a refused write changes no head.
        for (int i = 0; i < n; ++i) {
            // The number of voltages comes from the stored head, not the incoming one, so extra
            // input values are ignored.
            const int volts = rec_.heads[i].nVoltageNum;
            if ((mask & JP_RT_SET_TEMPERATURE) && !finite(heads[i].fSetTemperature)) return 0;
            for (int v = 0; v < volts; ++v) {
                if ((mask & JP_RT_ADJUST_VOLTAGE) && !finite(heads[i].fAdjustVoltage[v])) return 0;
                if ((mask & JP_RT_BASE_VOLTAGE) && !finite(heads[i].fBaseVoltage[v])) return 0;
            }
        }
        const Micros now = nowLocked();
        for (int i = 0; i < n; ++i) {
            _REALTIME_INFO& h = rec_.heads[i];
            // Writing the same set temperature again changes nothing. A new value records the
            // present temperature and time as the new starting point and unpins the head.
            if ((mask & JP_RT_SET_TEMPERATURE) && h.fSetTemperature != heads[i].fSetTemperature) {
                tempFrom_[i] = currentTempLocked(i, now);
                tempAt_[i] = now;
                tempPinned_[i] = false;
                h.fSetTemperature = heads[i].fSetTemperature;
            }
            for (int v = 0; v < h.nVoltageNum; ++v) {
                if (mask & JP_RT_ADJUST_VOLTAGE) h.fAdjustVoltage[v] = heads[i].fAdjustVoltage[v];
                if (mask & JP_RT_BASE_VOLTAGE) h.fBaseVoltage[v] = heads[i].fBaseVoltage[v];
            }
        }
        markDirtyLocked();
        return 1;
    }));
}

// The packet is judged and its CRC computed before m_ is taken. A well-formed packet has a whole
// header, starts with JP_WAVE_MAGIC, has 1 in byte 19 and names a head below JP_MAX_HEADS in byte
// 2.
int Board::downWaveForm(const unsigned char* pkt, int length, int flag)
{
    CallArgs a;
    a.ints = std::vector<long long>{length, flag};
    const bool wellFormed = pkt && length >= JP_WAVE_HEADER_SIZE && pkt[0] == JP_WAVE_MAGIC && pkt[19] == 1 &&
                            pkt[2] < JP_MAX_HEADS;
    std::uint32_t crc = 0;
    if (pkt && length >= JP_WAVE_HEADER_SIZE) {
        // Only the header goes to the journal; the CRC covers the data after the header.
        a.blob.assign(pkt, pkt + JP_WAVE_HEADER_SIZE);
        if (wellFormed) crc = crc32(pkt + JP_WAVE_HEADER_SIZE, static_cast<std::size_t>(length - JP_WAVE_HEADER_SIZE));
    }
    return static_cast<int>(call(Fn::Down382WaveForm, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !wellFormed) return 0;
        const int head = pkt[2];
        // Size and CRC are stored per head and replace that head's previous waveform. flag is only
        // journaled.
        rec_.waveSize[head] = static_cast<std::uint64_t>(length - JP_WAVE_HEADER_SIZE);
        rec_.waveCrc[head] = crc;
        markDirtyLocked();
        return 1;
    }));
}

// ---- firmware ----------------------------------------------------------------------------------

int Board::beginUpdating(const unsigned char* image, int size)
{
    CallArgs a;
    // The CRC of the whole image is computed outside the lock and journaled with the size, even
    // when the call is refused.
    const std::uint32_t crc = image && size > 0 ? crc32(image, static_cast<std::size_t>(size)) : 0;
    a.ints = std::vector<long long>{size, static_cast<long long>(crc)};
    return static_cast<int>(call(Fn::BeginUpdating, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // Refused while any job exists or an update is already running. A move or measurement in
        // progress is ended to make way.
        if (!onLine() || !image || size <= 0 || !jobs_.empty() || activity_ == Activity::Updating) return 0;
        const Micros now = nowLocked();
        if (activity_ != Activity::Idle) endActivityLocked(now, false);
        activity_ = Activity::Updating;
        actStart_ = now;
        actEnd_ = now + scaled(cfg_.firmwareMs);
        // Size and CRC are held in pending fields, separate from rec_.firmwareSize and
        // rec_.firmwareCrc.
        pendingFwSize_ = static_cast<std::uint64_t>(size);
        pendingFwCrc_ = crc;
        // An error left from earlier must not pass for this update's failure.
        boardError_ = 0;
        // The upgrading event is queued with postLocked; it is delivered outside the call.
        postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(JP_EVENT_UPGRADING));
        return 1;
    }));
}

// ---- board records -----------------------------------------------------------------------------

int Board::getBoardSetting(_BOARD_SETTING* bs)
{
    return static_cast<int>(call(Fn::GetBoardSetting, {}, false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !bs) return 0;
        *bs = rec_.boardSetting;
        return 1;
    }));
}

int Board::setBoardSetting(const _BOARD_SETTING* bs)
{
    CallArgs a;
    a.blob = bytesOf(bs);
    return static_cast<int>(call(Fn::SetBoardSetting, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !bs) return 0;
        rec_.boardSetting = *bs;
        markDirtyLocked();
        return 1;
    }));
}

int Board::getBoardData(int index, void* rec, int len)
{
    CallArgs a;
    a.ints = std::vector<long long>{index, len};
    return static_cast<int>(call(Fn::GetBoardData, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // Only index 0 exists. A len from 1 to JP_BOARD_DATA_SIZE copies that many leading bytes
        // of the record.
        if (!onLine() || !rec || index != 0 || len < 1 || len > JP_BOARD_DATA_SIZE) return 0;
        std::memcpy(rec, &rec_.boardData, static_cast<std::size_t>(len));
        return 1;
    }));
}

int Board::setBoardData(int index, const void* rec, int len)
{
    CallArgs a;
    a.ints = std::vector<long long>{index, len};
    if (rec && len >= 1 && len <= JP_BOARD_DATA_SIZE) {
        const auto* b = static_cast<const unsigned char*>(rec);
        a.blob.assign(b, b + len);
    }
    return static_cast<int>(call(Fn::SetBoardData, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !rec || index != 0 || len < 1 || len > JP_BOARD_DATA_SIZE) return 0;
        // A shorter len overwrites only the leading bytes and keeps the rest of the stored record.
        std::memcpy(&rec_.boardData, rec, static_cast<std::size_t>(len));
        markDirtyLocked();
        return 1;
    }));
}

int Board::getUserSetInfo(_USER_SET_INFO* info)
{
    return static_cast<int>(call(Fn::GetUserSetInfo, {}, false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !info) return 0;
        *info = rec_.userSetInfo;
        return 1;
    }));
}

int Board::setUserSetInfo(const _USER_SET_INFO* info)
{
    CallArgs a;
    a.blob = bytesOf(info);
    return static_cast<int>(call(Fn::SetUserSetInfo, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine() || !info) return 0;
        rec_.userSetInfo = *info;
        markDirtyLocked();
        return 1;
    }));
}

// mode selects a read or a write of the 4-byte map. out, when given, is set to 0 whenever the
// board is online.
int Board::grayMap(unsigned char* map, int* out, int mode)
{
    CallArgs a;
    a.ints = std::vector<long long>{mode};
    if (map && mode == JP_GRAYMAP_WRITE) a.blob.assign(map, map + 4);
    return static_cast<int>(call(Fn::SetGetBoardGrayMap, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        if (out) *out = 0;
        if (!map) return 0;
        if (mode == JP_GRAYMAP_READ) {
            std::memcpy(map, rec_.grayMap, sizeof rec_.grayMap);
            return 1;
        }
        // A write is accepted only when the map's first byte is 1 or 2. Any other write, or an
        // unknown mode, returns 0 with nothing stored.
        if (mode == JP_GRAYMAP_WRITE && (map[0] == 1 || map[0] == 2)) {
            std::memcpy(rec_.grayMap, map, sizeof rec_.grayMap);
            markDirtyLocked();
            return 1;
        }
        return 0;
    }));
}

int Board::setOutputColorDeep(unsigned char depth)
{
    CallArgs a;
    a.ints = std::vector<long long>{depth};
    return static_cast<int>(call(Fn::SetOutputColorDeep, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // Only depths 1 and 2 are accepted.
        if (!onLine() || (depth != 1 && depth != 2)) return 0;
        rec_.colorDepth = depth;
        markDirtyLocked();
        return 1;
    }));
}

int Board::writeSpeed(int hertz)
{
    CallArgs a;
    a.ints = std::vector<long long>{hertz};
    return static_cast<int>(call(Fn::WriteSpeed, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // The range 0 to 25000 Hz is inclusive; 25001 or any negative value returns 0.
        if (!onLine() || hertz < 0 || hertz > 25000) return 0;
        rec_.fireHz = hertz;
        markDirtyLocked();
        return 1;
    }));
}

int Board::getUvStatus(unsigned* word)
{
    return static_cast<int>(call(Fn::GetUVStatus, {}, false, [&](Lock&, CallArgs& args) -> long long {
        if (!onLine() || !word) return 0;
        *word = rec_.uvStatus;
        // The word read replaces the journal arguments, so the entry shows the value returned.
        args.ints = std::vector<long long>{static_cast<long long>(rec_.uvStatus)};
        return 1;
    }));
}

int Board::setUvStatus(unsigned word)
{
    CallArgs a;
    a.ints = std::vector<long long>{static_cast<long long>(word)};
    return static_cast<int>(call(Fn::SetUVStatus, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        // Any 32-bit word is stored as given, with no check.
        rec_.uvStatus = word;
        markDirtyLocked();
        return 1;
    }));
}

int Board::setWhiteInkCycle(const _WHITE_INK_CYCLE_PARAM& p)
{
    CallArgs a;
    a.blob = bytesOf(&p);
    return static_cast<int>(call(Fn::SetWhiteInkCycleParam, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        if (!onLine()) return 0;
        rec_.whiteInkCycle = p;
        markDirtyLocked();
        return 1;
    }));
}

int Board::getRowNum()
{
    // The row count comes from the configuration, and is 0 when the board is offline.
    return static_cast<int>(
        call(Fn::GetRowNum, {}, false, [&](Lock&, CallArgs&) -> long long { return onLine() ? cfg_.rows : 0; }));
}

std::uint64_t Board::getRowColor(int row)
{
    CallArgs a;
    a.ints = std::vector<long long>{row};
    return static_cast<std::uint64_t>(call(Fn::GetRowColor, std::move(a), false, [&](Lock&, CallArgs&) -> long long {
        // Every row in range has the same configured colour. A row out of range, or an offline
        // board, gives 0.
        if (!onLine() || row < 0 || row >= cfg_.rows) return 0;
        return static_cast<long long>(cfg_.rowColor);
    }));
}

}  // namespace detail
}  // namespace jpsim

// ---- exported calls ----------------------------------------------------------------------------

using jpsim::detail::board;

extern "C" {

// Exported C entry points, one per board call, each forwarding to the single board().
int SystemInit() { return board().systemInit(); }
int SetMessageWindow(JP_HWND hWnd, unsigned msg) { return board().setMessageWindow(hWnd, msg); }
int SetMessageCallback(JP_MESSAGE_CALLBACK cb, void* ctx) { return board().setMessageCallback(cb, ctx); }
int SystemClose() { return board().systemClose(); }
int Printer_Abort() { return board().printerAbort(); }
int Printer_IsOpen() { return board().printerIsOpen(); }
JP_HANDLE Printer_Open() { return board().printerOpen(); }
int Printer_Send(JP_HANDLE h, const void* data, int length) { return board().printerSend(h, data, length); }
int Printer_Close(JP_HANDLE h) { return board().printerClose(h); }
int OpenMulitImagePrinter2(const _MULTI_IMAGE_INFO* img, int count, double totalHeightIn, double totalWidthIn,
                           bool flag, const void* zero1076)
{
    return board().openMultiImage(img, count, totalHeightIn, totalWidthIn, flag, zero1076);
}
int Printer_PauseOrResume() { return board().pauseOrResume(); }
int GetBoardStatus() { return board().getBoardStatus(); }
int GetBoardError() { return board().getBoardError(); }
int SetLanguage(int lang) { return board().setLanguage(lang); }
// The exports take non-const pointers but pass them to const parameters, so the setters only read
// through them.
int SetPrinterSetting_API(_PRINTER_SETTING* ps) { return board().setPrinterSetting(ps); }
int GetPrinterSetting_API(_PRINTER_SETTING* ps) { return board().getPrinterSetting(ps); }
int SetSJobSetting(_JOB_SETTING* js) { return board().setJobSetting(js); }
int SetSeviceSetting(_SEVICE_SETTING* ss) { return board().setServiceSetting(ss); }
// The offsets struct arrives by value and is passed on by reference.
int SetUVOffsetDistToFw(JP_UV_OFFSETS offsets, float printSense) { return board().setUvOffsets(offsets, printSense); }
int MoveCmd(int code, int pulses, int speed) { return board().moveCmd(code, pulses, speed); }
int SendJetCommand(int cmd, int value) { return board().sendJetCommand(cmd, value); }
int SendCalibrateCmd(int pattern, int param, _PRINTER_SETTING* ps) { return board().sendCalibrateCmd(pattern, param, ps); }
int GetStepReviseValue(float fineTune, int pass, _CALIBRATION_SETTING* cs, bool firstPass)
{
    return board().getStepReviseValue(fineTune, pass, cs, firstPass);
}
int GetRealTimeInfo2(_REALTIME_INFO* heads16, int* count, int mask) { return board().getRealTimeInfo(heads16, count, mask); }
int SetRealTimeInfo2(const _REALTIME_INFO* heads, int count, int mask) { return board().setRealTimeInfo(heads, count, mask); }
int Down382WaveForm(const unsigned char* pkt, int length, int flag) { return board().downWaveForm(pkt, length, flag); }
int BeginUpdating(const unsigned char* image, int size) { return board().beginUpdating(image, size); }
int GetBoardSetting(_BOARD_SETTING* bs) { return board().getBoardSetting(bs); }
int SetBoardSetting(_BOARD_SETTING* bs) { return board().setBoardSetting(bs); }
int GetBoardData(int index, void* rec, int len) { return board().getBoardData(index, rec, len); }
int SetBoardData(int index, const void* rec, int len) { return board().setBoardData(index, rec, len); }
int GetUserSetInfo(_USER_SET_INFO* info) { return board().getUserSetInfo(info); }
int SetUserSetInfo(_USER_SET_INFO* info) { return board().setUserSetInfo(info); }
// map[4] is a pointer parameter, and the read mode writes the 4 bytes through it.
int SetGetBoardGrayMap(unsigned char map[4], int* out, int mode) { return board().grayMap(map, out, mode); }
int SetOutputColorDeep(unsigned char depth) { return board().setOutputColorDeep(depth); }
int WriteSpeed(int hertz) { return board().writeSpeed(hertz); }
int GetUVStatus(unsigned* word) { return board().getUvStatus(word); }
int SetUVStatus(unsigned word) { return board().setUvStatus(word); }
// The parameters arrive by value and are passed on by reference.
int SetWhiteInkCycleParam(_WHITE_INK_CYCLE_PARAM p) { return board().setWhiteInkCycle(p); }
int GetRowNum() { return board().getRowNum(); }
std::uint64_t GetRowColor(int row) { return board().getRowColor(row); }

}  // extern "C"
