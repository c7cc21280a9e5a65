// Board model: clock, status, ticking, messages, the board's thread, journal and the control API.
#include "Board.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace jpsim {
namespace detail {

namespace {
// The board thread wakes at least this often to tick. advance also cuts manual time into steps of
// at most this length, so 25 ms runs as 10, 10 and 5 ms.
constexpr Micros kTickUs = 10000;           // the board's tick
// Measured in board time from nowLocked, so under the manual clock the control file is read only
// as time is advanced.
constexpr Micros kControlPollUs = 100000;   // how often the control file is looked at
constexpr Micros kWriteRetryUs = 1000000;   // after a failed state write
// A successful snapshot holds off the next one for this long, so changes made meanwhile go out
// together in one later write.
constexpr Micros kWriteIntervalUs = 200000; // between two state writes; SystemClose writes the last
}  // namespace

// Every control and API call reaches the same Board through this accessor. The first call
// constructs it, and a function-local static is initialized once even when threads race to it.
Board& board()
{
    // Never destroyed: calls may still arrive from other threads while the process exits.
    static Board* b = new Board;
    return *b;
}

// epoch_ is fixed here, and every clock reading is microseconds since it. Head temperatures start
// at ambient at time 0. No board thread is started here.
Board::Board() : epoch_(std::chrono::steady_clock::now())
{
    cfg_.statePath.clear();
    rec_ = defaultRecords(cfg_);
    headCount_ = cfg_.heads;
    resetHeadsRuntimeLocked(0);
}

// ---- clock -------------------------------------------------------------------------------------

Micros Board::realNowLocked() const
{
    using namespace std::chrono;
    // offset_ moves the real clock so that leaving the manual clock carries on from the manual
    // time instead of jumping. See useManualClock.
    return duration_cast<microseconds>(steady_clock::now() - epoch_).count() + offset_;
}

Micros Board::nowLocked() const
{
    // While manual, time moves only when stepWork adds its dtUs; the real clock is ignored.
    return manual_ ? manualNow_ : realNowLocked();
}

Micros Board::scaled(double ms) const
{
    // Configured milliseconds become board microseconds, scaled by timeScale and rounded to the
    // nearest. For example, 250 ms at timeScale 0.1 is llround(250 x 1000 x 0.1) = 25000 µs.
    return static_cast<Micros>(std::llround(ms * 1000.0 * cfg_.timeScale));
}

// ---- status and messages -----------------------------------------------------------------------

int Board::statusLocked(Micros now) const
{
    // The order of checks sets priority: no init beats everything, a forced status beats the link,
    // movement beats printing, and printing beats the finished hold.
    if (!initialized_) return JP_STATUS_OFFLINE;
    // forcedUntil_ of -1 keeps the forced status until it is cleared. tickLocked clears it once
    // its time has passed.
    if (forced_ >= 0 && (forcedUntil_ < 0 || now < forcedUntil_)) return forced_;
    if (link_ != Link::Up) return JP_STATUS_OFFLINE;
    if (activity_ != Activity::Idle) return JP_STATUS_MOVING;
    // Any queued job counts as printing, including a done one whose final message is not yet
    // delivered.
    if (!jobs_.empty()) return paused_ ? JP_STATUS_PAUSED : JP_STATUS_PRINTING;
    if (now < finishedUntil_) return JP_STATUS_FINISHED;
    return JP_STATUS_READY;
}

// Messages produced while no window and callback are registered are dropped: a window registered
// later learns the link state from SetMessageWindow instead of stale history.
std::uint64_t Board::postLocked(std::uintptr_t wParam, std::intptr_t lParam)
{
    // A dropped message returns 0. A job whose final message was dropped has doneSeq_ 0, which is
    // never above deliveredSeq_, so the next tick retires it.
    if (!initialized_ || !windowSet_ || !cb_) return 0;
    const std::uint64_t seq = ++postedSeq_;
    outbox_.push_back({seq, wParam, lParam});
    // Wakes the board thread so the message goes out without waiting for the rest of the tick.
    simCv_.notify_all();
    return seq;
}

// The caller's argument vectors are moved out. The oldest entries drop off past journalLimit, and
// a limit of zero or less records nothing.
void Board::journalLocked(const char* fn, Micros t0, CallArgs&& args, long long result)
{
    if (cfg_.journalLimit <= 0) return;
    JournalEntry e;
    e.seq = ++journalSeq_;
    e.tMs = static_cast<double>(t0) / 1000.0;
    e.threadId = std::this_thread::get_id();
    e.fn = fn;
    e.ints = std::move(args.ints);
    e.doubles = std::move(args.doubles);
    e.blob = std::move(args.blob);
    e.result = result;
    journal_.push_back(std::move(e));
    while (journal_.size() > static_cast<std::size_t>(cfg_.journalLimit)) journal_.pop_front();
}

bool Board::takeFaultLocked(Fn fn, Fault& out)
{
    // One slot per Fn, indexed by the enum's value.
    Fault& f = faults_[static_cast<int>(fn)];
    if (!f.active) return false;
    out = f;
    // A positive count runs down, and the fault switches off after its last use: with count 2, two
    // calls fail and the third succeeds. A count of -1 never reaches 0, so it fails every call
    // until cleared.
    if (f.count > 0 && --f.count == 0) f.active = false;
    return true;
}

// ---- model -------------------------------------------------------------------------------------

Job* Board::findJobLocked(std::uint64_t id)
{
    // The pointer refers into jobs_ and must not be kept once that job is removed.
    for (auto& j : jobs_) {
        if (j.id == id) return &j;
    }
    return nullptr;
}

// Wakes whoever waits on sendCv_, so blocked senders see the emptied queue and the reset channel.
void Board::clearPrintLocked()
{
    jobs_.clear();
    paused_ = false;
    channel_ = Channel{};
    sendCv_.notify_all();
}

// Repeating the current state does nothing and posts nothing. Going down sets activity_ Idle
// directly rather than through endActivityLocked, so an interrupted move adds nothing to x_, y_ or
// z_.
void Board::setLinkLocked(bool up)
{
    if (up) {
        if (link_ == Link::Up) return;
        link_ = Link::Up;
        // Coming up ends any finished hold left from before.
        finishedUntil_ = 0;
        postLocked(JP_MSG_LINK, 1);
    } else {
        if (link_ == Link::Down) return;
        link_ = Link::Down;
        clearPrintLocked();
        activity_ = Activity::Idle;
        finishedUntil_ = 0;
        postLocked(JP_MSG_LINK, 0);
    }
}

// A move adds the share of movePulses_ that matches the time elapsed, or all of it when completed.
// For example, 1000 pulses over a 400 ms span stopped at 100 ms gives part 0.25 and 250 pulses.
void Board::endActivityLocked(Micros now, bool completed)
{
    if (activity_ == Activity::Moving) {
        const Micros span = actEnd_ - actStart_;
        const double part =
            completed || span <= 0 ? 1.0 : std::clamp(double(now - actStart_) / double(span), 0.0, 1.0);
        const auto moved = static_cast<std::int64_t>(std::llround(movePulses_ * part));
        // Each code moves one axis in one direction. Any other code moves nothing, though the
        // activity still ends.
        switch (moveCode_) {
        case JP_MOVE_CAR_LEFT: x_ -= moved; break;
        case JP_MOVE_CAR_RIGHT: x_ += moved; break;
        case JP_MOVE_BELT_3: y_ += moved; break;
        case JP_MOVE_BELT_4: y_ -= moved; break;
        case JP_MOVE_LIFT_UP: z_ += moved; break;
        case JP_MOVE_LIFT_DOWN: z_ -= moved; break;
        default: break;
        }
    } else if (activity_ == Activity::Updating && completed) {
        rec_.firmwareSize = pendingFwSize_;
        rec_.firmwareCrc = pendingFwCrc_;
        ++firmwareUpdates_;
        // Marked dirty so the next stepWork writes the records to the state path.
        markDirtyLocked();
        postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(JP_EVENT_UPGRADE_DONE));
    }
    activity_ = Activity::Idle;
}

// Sets the rate in bytes per board microsecond. -1 means unthrottled: printed follows received at
// once.
void Board::computeStreamRateLocked(Job& job) const
{
    if (cfg_.throughput || cfg_.timeScale <= 0) {
        job.ratePerUs = -1;
        return;
    }
    double bytesPerSec = static_cast<double>(cfg_.printBytesPerSec);
    // Small files still take visible time, so progress and pause can be watched.
    if (job.expected > 0 && cfg_.minPrintMs > 0)
        bytesPerSec = std::min(bytesPerSec, double(job.expected) / (cfg_.minPrintMs / 1000.0));
    // Larger timeScale means slower printing. For example, 1,000,000 B/s at timeScale 2 gives 0.5
    // bytes per µs. With expected 100000 and minPrintMs 2000, the cap is 50000 B/s.
    job.ratePerUs = bytesPerSec / 1e6 / cfg_.timeScale;
}

// Only the front job is advanced. dt is clamped at 0 should now lie before lastAt.
void Board::progressFrontLocked(Job& j, Micros now)
{
    const Micros dt = std::max<Micros>(0, now - j.lastAt);
    j.lastAt = now;
    // A done job only waits for tickLocked to retire it once its final message is delivered.
    if (j.done) return;
    const int step = cfg_.progressStepPercent;

    if (j.kind == JobKind::Stream) {
        const double before = j.printed;
        if (j.ratePerUs < 0)
            j.printed = double(j.received);
        else
            j.printed = std::min(double(j.received), j.printed + j.ratePerUs * double(dt));
        // Wakes senders waiting on sendCv_ for printing to make room.
        if (j.printed != before) sendCv_.notify_all();
        const bool finished = j.closed && j.printed >= double(j.received);
        if (j.expected > 0) {
            // Capped at 99, so 100 comes only from completion. For example, expected 2000 and
            // printed 1990 give floor(99.5) = 99.
            int pct = static_cast<int>(std::min<double>(99.0, std::floor(j.printed * 100.0 / double(j.expected))));
            // Posts only after a rise of at least progressStepPercent. With step 10 and a last
            // report of 30, 35 posts nothing and 41 posts 41.
            if (pct >= j.lastPercent + step) {
                j.lastPercent = pct;
                postLocked(JP_MSG_PROGRESS, pct);
            }
        }
        if (finished) {
            // A stream shorter than its header promised ends at the percentage reached.
            const bool complete = j.expected > 0 ? j.received >= j.expected : j.received > 0;
            if (complete) {
                j.lastPercent = 100;
                // doneSeq lets tickLocked retire the job only after this message has been handed
                // on.
                j.doneSeq = postLocked(JP_MSG_PROGRESS, 100);
            }
            j.done = true;
        }
        return;
    }

    // Timed jobs advance by elapsed time against a fixed duration.
    j.elapsed += dt;
    if (j.elapsed >= j.duration) {
        j.lastPercent = 100;
        j.doneSeq = postLocked(JP_MSG_PROGRESS, 100);
        j.done = true;
        return;
    }
    // Integer division truncates: a 4 s duration at 1.3 s elapsed gives 32.
    const int pct = static_cast<int>(j.elapsed * 100 / j.duration);
    if (pct >= j.lastPercent + step && pct < 100) {
        j.lastPercent = pct;
        postLocked(JP_MSG_PROGRESS, pct);
    }
}

// The order matters. Jobs are retired before progress is applied, so a new front job starts its
// clock at now and is not credited with time spent waiting.
void Board::tickLocked(Micros now)
{
    lastTick_ = now;
    if (!initialized_) return;
    if (forced_ >= 0 && forcedUntil_ >= 0 && now >= forcedUntil_) forced_ = -1;

    // Booting posts one event at a quarter of the boot span and one at half, then brings the link
    // up at the end. An 800 ms boot posts them at 200 and 400 ms. bootPhase_ keeps each from
    // repeating.
    if (link_ == Link::Booting) {
        const Micros span = bootEnd_ - bootStart_;
        if (bootPhase_ < 1 && now >= bootStart_ + span / 4) {
            postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(JP_EVENT_INIT_DSP));
            bootPhase_ = 1;
        }
        if (bootPhase_ < 2 && now >= bootStart_ + span / 2) {
            postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(JP_EVENT_INIT_HEAD_BOARD));
            bootPhase_ = 2;
        }
        if (now >= bootEnd_) setLinkLocked(true);
    }
    // While the link is down or booting, jobs and moves stay frozen.
    if (link_ != Link::Up) return;

    // A finished job leaves only once its final message has been delivered, so whoever then sees
    // "finished" or "ready" finds the 100 % already handed on.
    while (!jobs_.empty() && jobs_.front().done && jobs_.front().doneSeq <= deliveredSeq_) {
        // Emptying the queue starts the finished hold. Otherwise the next job's clock starts now.
        jobs_.pop_front();
        if (jobs_.empty()) {
            paused_ = false;
            finishedUntil_ = now + scaled(cfg_.finishHoldMs);
        } else {
            jobs_.front().lastAt = now;
        }
    }

    if (activity_ != Activity::Idle) {
        // With failFirmware_ set, the update stops at its halfway point. activity_ goes Idle
        // without endActivityLocked, so the firmware values stay, boardError_ becomes 1 and no
        // done event is posted.
        if (activity_ == Activity::Updating && failFirmware_ && now >= actStart_ + (actEnd_ - actStart_) / 2) {
            activity_ = Activity::Idle;
            boardError_ = 1;
        } else if (now >= actEnd_) {
            endActivityLocked(now, true);
        }
    }

    if (!jobs_.empty()) {
        Job& front = jobs_.front();
        // The front job advances only when nothing is moving and the queue is not paused.
        // Otherwise lastAt moves up, so the stopped stretch is never counted as dt later.
        if (activity_ == Activity::Idle && !paused_)
            progressFrontLocked(front, now);
        else
            front.lastAt = now;
    }
}

// ---- heads -------------------------------------------------------------------------------------

void Board::resetHeadsRuntimeLocked(Micros now)
{
    // All JP_MAX_HEADS slots are reset, so a head added later by setHeads also heats from ambient.
    for (int i = 0; i < JP_MAX_HEADS; ++i) {
        tempFrom_[i] = static_cast<float>(cfg_.ambientTemperature);
        tempAt_[i] = now;
        tempPinned_[i] = false;
        tempPinnedValue_[i] = 0;
    }
}

// A pinned value wins. Otherwise the reading ramps linearly from tempFrom_ to the set temperature
// over scaled heatMs. From 25 to 45 over 2000 ms, it reads 35 at 1000 ms.
float Board::currentTempLocked(int head, Micros now) const
{
    if (tempPinned_[head]) return tempPinnedValue_[head];
    const float set = rec_.heads[head].fSetTemperature;
    const Micros heat = scaled(cfg_.heatMs);
    // A non-positive heat time reaches the set temperature at once.
    if (heat <= 0 || now >= tempAt_[head] + heat) return set;
    const double f = std::max(0.0, double(now - tempAt_[head]) / double(heat));
    return static_cast<float>(tempFrom_[head] + (set - tempFrom_[head]) * f);
}

// out is zeroed first, so reserved bytes and voltages past nVoltageNum read as zero. The loop
// stops at JP_MAX_VOLTAGES even when nVoltageNum is larger.
void Board::fillHeadLocked(int head, Micros now, _REALTIME_INFO& out) const
{
    const _REALTIME_INFO& h = rec_.heads[head];
    std::memset(&out, 0, sizeof out);
    out.nVoltageNum = h.nVoltageNum;
    out.fSetTemperature = h.fSetTemperature;
    out.fCurTemperature = currentTempLocked(head, now);
    for (int v = 0; v < h.nVoltageNum && v < JP_MAX_VOLTAGES; ++v) {
        out.fAdjustVoltage[v] = h.fAdjustVoltage[v];
        out.fBaseVoltage[v] = h.fBaseVoltage[v];
    }
    std::memcpy(out.szHeadName, h.szHeadName, sizeof out.szHeadName);
    // Forces termination, so a name filling all 16 bytes comes back as its first 15.
    out.szHeadName[sizeof out.szHeadName - 1] = '\0';
}

// ---- the board's thread and steps --------------------------------------------------------------

void Board::startThreadLocked()
{
    // Each thread gets its own stop flag. A thread being taken out and its replacement never share
    // one.
    threadStop_ = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread(&Board::threadMain, this, threadStop_);
}

std::thread Board::takeThreadLocked()
{
    // Returns the handle so the caller can join after releasing m_. threadMain needs m_ to leave
    // its loop, so joining while holding m_ would never return.
    if (threadStop_) threadStop_->store(true);
    threadStop_.reset();
    simCv_.notify_all();
    return std::move(thread_);
}

void Board::joinOrDetach(std::thread& t)
{
    // A thread already joined, detached or never started needs nothing.
    if (!t.joinable()) return;
    // From inside a message callback the board's thread cannot wait for itself; it stops after
    // the callback returns and delivers nothing more.
    if (t.get_id() == std::this_thread::get_id())
        t.detach();
    else
        t.join();
}

// Holds m_ except while stepping. It waits for one tick or until a message is queued. stepWork
// runs with m_ released and work_ held, because it takes m_ itself and its callbacks may call back
// into the board.
void Board::threadMain(std::shared_ptr<std::atomic<bool>> stop)
{
    Lock lk(m_);
    while (!stop->load()) {
        simCv_.wait_for(lk, std::chrono::microseconds(kTickUs), [&] { return stop->load() || !outbox_.empty(); });
        if (stop->load()) break;
        lk.unlock();
        {
            std::lock_guard<std::mutex> w(work_);
            // Records which thread is stepping, so advance and reset can tell when they are called
            // from inside a callback.
            workOwner_ = std::this_thread::get_id();
            if (!stop->load()) stepWork(0);
            workOwner_ = std::thread::id();
        }
        lk.lock();
    }
}

// Under m_ it moves the manual clock by dtUs, ticks and maybe takes a snapshot. Delivery, the file
// write and the control poll then run outside m_. The final notify wakes waitFor.
void Board::stepWork(Micros dtUs)
{
    std::string snapshot;
    std::string path;
    Micros now;
    {
        Lock lk(m_);
        if (manual_) manualNow_ += dtUs;
        now = nowLocked();
        tickLocked(now);
        // dirty_ is cleared before the write. A change made during the write sets it again and is
        // written on a later step.
        if (dirty_ && !statePath_.empty() && now >= writeRetryAt_) {
            snapshot = serializeRecords(rec_);
            path = statePath_;
            dirty_ = false;
            writeRetryAt_ = now + kWriteIntervalUs;
        }
    }
    deliverPending();
    if (!path.empty()) {
        std::string error;
        // Written without m_, so API calls do not wait on the disk.
        const bool ok = writeFileAtomically(path, snapshot, &error);
        Lock lk(m_);
        if (!ok) {
            // Said once per run; the write is retried while the records stay changed.
            if (!writeErrorShown_) std::fprintf(stderr, "jobprint-sim: %s\n", error.c_str());
            writeErrorShown_ = true;
            dirty_ = true;
            writeRetryAt_ = nowLocked() + kWriteRetryUs;
        }
    }
    pollControlFile(now);
    stateCv_.notify_all();
}

// The outbox and callback are copied under m_, and the callback runs without it so it may call the
// board API. generation_ is checked before each message.
void Board::deliverPending()
{
    std::vector<OutMsg> batch;
    JP_MESSAGE_CALLBACK cb;
    void* ctx;
    JP_HWND hwnd;
    unsigned msgNo;
    std::uint64_t gen;
    {
        Lock lk(m_);
        if (outbox_.empty()) return;
        batch.assign(outbox_.begin(), outbox_.end());
        outbox_.clear();
        cb = cb_;
        ctx = cbCtx_;
        hwnd = hwnd_;
        msgNo = msgNo_;
        gen = generation_.load();
    }
    for (const OutMsg& m : batch) {
        if (generation_.load() != gen) break;   // closed meanwhile: nothing more goes out
        if (cb) cb(ctx, hwnd, msgNo, m.wParam, m.lParam);
        Lock lk(m_);
        // Raised per message, so a job can be retired as soon as its final message is handed on.
        deliveredSeq_ = std::max(deliveredSeq_, m.seq);
    }
    Lock lk(m_);
    // Also reached after an early break: the rest of the batch then counts as delivered, so no job
    // waits on it.
    deliveredSeq_ = std::max(deliveredSeq_, batch.back().seq);
}

// Reads only the bytes appended since controlOffset_. An unfinished last line stays in
// controlPartial_ until its newline arrives.
void Board::pollControlFile(Micros now)
{
    if (controlPath_.empty() || now < nextControlPoll_) return;
    nextControlPoll_ = now + kControlPollUs;
    struct stat st;
    if (::stat(controlPath_.c_str(), &st) != 0) return;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size < controlOffset_) {   // truncated or replaced: start over
        controlOffset_ = 0;
        controlPartial_.clear();
    }
    // No new bytes: the file is not opened.
    if (size == controlOffset_) return;
    std::FILE* f = std::fopen(controlPath_.c_str(), "rb");
    if (!f) return;
    std::string chunk;
    // If the seek fails, the chunk stays empty, the offset does not move, and the next poll tries
    // again.
    if (std::fseek(f, static_cast<long>(controlOffset_), SEEK_SET) == 0) {
        chunk.resize(size - controlOffset_);
        // A short read trims the chunk, and the offset advances only by what was read.
        chunk.resize(std::fread(&chunk[0], 1, chunk.size(), f));
    }
    std::fclose(f);
    controlOffset_ += chunk.size();
    controlPartial_ += chunk;
    std::size_t nl;
    while ((nl = controlPartial_.find('\n')) != std::string::npos) {
        std::string line = controlPartial_.substr(0, nl);
        controlPartial_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank and comment lines are skipped without a journal entry.
        if (line.empty() || line[0] == '#') continue;
        bool ok;
        {
            Lock lk(m_);
            ok = applyControlLineLocked(line);
        }
        if (!ok) std::fprintf(stderr, "jobprint-sim: ignored control line: %s\n", line.c_str());
    }
    // Messages posted by control lines go out in this same step.
    deliverPending();
}

// The first word is the command and the rest are arguments. Every line, recognized or not, is
// journaled as "control" with result 1 or 0.
bool Board::applyControlLineLocked(const std::string& line)
{
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    // Base 0 accepts decimal, 0x hex and leading-0 octal, and the whole word must parse: "0x10"
    // gives 16, and "12ab" is rejected.
    auto number = [](const std::string& s, long long& out) {
        char* end = nullptr;
        errno = 0;
        out = std::strtoll(s.c_str(), &end, 0);
        return errno == 0 && end && *end == '\0' && !s.empty();
    };
    // Defaults: c = 1 makes a fail line without a count fail one call, and d = 0 means no delay.
    long long a = 0, b = 0, c = 1, d = 0;
    bool ok = false;
    const Micros now = nowLocked();
    if (cmd == "link" && args.size() == 1 && (args[0] == "down" || args[0] == "up")) {
        // Accepted even before init, but it then changes nothing.
        if (initialized_) setLinkLocked(args[0] == "up");
        ok = true;
    } else if (cmd == "event" && args.size() == 1 && number(args[0], a)) {
        // Taken as unsigned 32-bit, so "-1" posts 4294967295 where intptr_t is 64-bit.
        postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(static_cast<std::uint32_t>(a)));
        ok = true;
    } else if (cmd == "msg" && args.size() == 2 && number(args[0], a) && number(args[1], b)) {
        postLocked(static_cast<std::uintptr_t>(a), static_cast<std::intptr_t>(b));
        ok = true;
    } else if (cmd == "fail" && args.size() >= 2 && args.size() <= 4 && number(args[1], b) &&
               (args.size() < 3 || number(args[2], c)) && (args.size() < 4 || number(args[3], d))) {
        Fn fn;
        // The same rules as injectFault. For example, "fail <name> -5 3" makes the next three
        // calls return -5.
        if (fnByName(args[0], fn) && fn != Fn::SystemInit && fn != Fn::SystemClose &&
            fn != Fn::SetMessageCallback && c != 0 && c >= -1 && d >= 0) {
            faults_[static_cast<int>(fn)] = Fault{true, b, static_cast<int>(c), static_cast<int>(d)};
            ok = true;
        }
    } else if (cmd == "clear" && args.empty()) {
        faults_.fill(Fault{});
        forced_ = -1;
        ok = true;
    } else if (cmd == "status" && (args.size() == 1 || args.size() == 2) && number(args[0], a) &&
               (args.size() < 2 || number(args[1], b))) {
        if (args.size() == 1) b = -1;
        if (a < 0) {
            forced_ = -1;
        } else {
            forced_ = static_cast<int>(a);
            // The duration is in board milliseconds.
            forcedUntil_ = b < 0 ? -1 : now + b * 1000;
        }
        ok = true;
    } else if (cmd == "error" && args.size() == 1 && number(args[0], a)) {
        boardError_ = static_cast<int>(a);
        ok = true;
    } else if (cmd == "inktimeout" && args.empty()) {
        // Raises the alarm only when online with the ink-supply timeout enabled. Otherwise the
        // line is still accepted.
        if (onLine() && rec_.userSetInfo.nInkSupplyOvertime == JP_USER_SET_INK_SUPPLY_ON) {
            inkAlarm_ = true;
            postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(JP_EVENT_INK_SUPPLY_OVERTIME));
        }
        ok = true;
    }
    CallArgs ca;
    ca.blob.assign(line.begin(), line.end());
    journalLocked("control", now, std::move(ca), ok ? 1 : 0);
    return ok;
}

// ---- control API -------------------------------------------------------------------------------

bool Board::configure(const Config& cfg, std::string* error)
{
    // Records are not rebuilt here; freshRecords_ only flags them. The journal is trimmed to the
    // new limit, with a negative limit treated as 0.
    if (!validateConfig(cfg, error)) return false;
    Lock lk(m_);
    cfg_ = cfg;
    headCount_ = cfg.heads;
    freshRecords_ = true;
    while (journal_.size() > static_cast<std::size_t>(std::max(0, cfg_.journalLimit))) journal_.pop_front();
    return true;
}

Config Board::configuration()
{
    Lock lk(m_);
    return cfg_;
}

// Returns to default in-memory records and clears all runtime state, faults, journal and capture.
// Queued messages are dropped, and deliveredSeq_ = postedSeq_ leaves none pending.
void Board::reset()
{
    {
        Lock lk(m_);
        const Micros now = nowLocked();
        cfg_ = Config{};
        cfg_.statePath = ":memory:";
        rec_ = defaultRecords(cfg_);
        freshRecords_ = false;
        dirty_ = false;
        statePath_.clear();
        headCount_ = cfg_.heads;
        reportedHeadCount_ = -1;
        resetHeadsRuntimeLocked(now);
        clearPrintLocked();
        activity_ = Activity::Idle;
        moveCode_ = 0;
        movePulses_ = 0;
        x_ = y_ = z_ = 0;
        firmwareUpdates_ = 0;
        finishedUntil_ = 0;
        forced_ = -1;
        forcedUntil_ = -1;
        boardError_ = 0;
        inkAlarm_ = false;
        failFirmware_ = false;
        faults_.fill(Fault{});
        journal_.clear();
        capture_.clear();
        outbox_.clear();
        deliveredSeq_ = postedSeq_;
        // An initialized board comes straight up, with no boot and no link message.
        if (initialized_) link_ = Link::Up;
        if (manual_) {
            using namespace std::chrono;
            // Time continues from the manual value: manual 5 s against real 2 s gives offset 3 s,
            // so the real clock resumes at 5 s.
            offset_ = manualNow_ - duration_cast<microseconds>(steady_clock::now() - epoch_).count();
            manual_ = false;
            if (initialized_) startThreadLocked();
        }
    }
    {
        // The control file belongs to the work_ holder.
        std::unique_lock<std::mutex> w(work_, std::defer_lock);
        // A caller running inside stepWork already holds work_, and locking it again would
        // deadlock.
        if (workOwner_.load() != std::this_thread::get_id()) w.lock();
        controlPath_.clear();
        controlPartial_.clear();
        controlOffset_ = 0;
    }
}

// Going manual freezes time at the current real time and stops the board thread. Returning
// restarts the thread if initialized. The old thread is joined after m_ is released.
void Board::useManualClock(bool manual)
{
    std::thread old;
    {
        Lock lk(m_);
        if (manual_ == manual) return;
        if (manual) {
            manualNow_ = realNowLocked();
            manual_ = true;
            old = takeThreadLocked();
        } else {
            using namespace std::chrono;
            offset_ = manualNow_ - duration_cast<microseconds>(steady_clock::now() - epoch_).count();
            manual_ = false;
            if (initialized_) startThreadLocked();
        }
    }
    joinOrDetach(old);
}

// Runs only under the manual clock. Each step of at most kTickUs is a full stepWork with delivery
// and writes. ms 0 still runs one zero-length step.
bool Board::advance(int ms)
{
    {
        Lock lk(m_);
        if (!manual_ || ms < 0) return false;
    }
    // A message callback cannot advance the clock that is delivering to it.
    if (workOwner_.load() == std::this_thread::get_id()) return false;
    Micros remaining = static_cast<Micros>(ms) * 1000;
    do {
        const Micros step = std::min(remaining, kTickUs);
        {
            std::lock_guard<std::mutex> w(work_);
            workOwner_ = std::this_thread::get_id();
            stepWork(step);
            workOwner_ = std::thread::id();
        }
        remaining -= step;
    } while (remaining > 0);
    return true;
}

void Board::setLink(bool up)
{
    Lock lk(m_);
    if (initialized_) setLinkLocked(up);
}

void Board::postMessage(std::uintptr_t wParam, std::intptr_t lParam)
{
    Lock lk(m_);
    postLocked(wParam, lParam);
}

bool Board::simulateInkSupplyTimeout()
{
    Lock lk(m_);
    // The same rules as the "inktimeout" control line, but it returns false when nothing was
    // raised.
    if (!onLine() || rec_.userSetInfo.nInkSupplyOvertime != JP_USER_SET_INK_SUPPLY_ON) return false;
    inkAlarm_ = true;
    postLocked(JP_MSG_EVENT, static_cast<std::intptr_t>(JP_EVENT_INK_SUPPLY_OVERTIME));
    return true;
}

void Board::setBoardError(int code)
{
    Lock lk(m_);
    boardError_ = code;
}

// The reading stays pinned until resetHeadsRuntimeLocked runs.
bool Board::setHeadCurrentTemp(int head, float celsius)
{
    // Any float, so that a test can have a sensor answer no number.
    if (head < 0 || head >= JP_MAX_HEADS) return false;
    Lock lk(m_);
    tempPinned_[head] = true;
    tempPinnedValue_[head] = celsius;
    return true;
}

bool Board::setHeads(int count, int voltagesPerHead)
{
    // A negative voltagesPerHead changes only the count. Otherwise all JP_MAX_HEADS records get
    // the same voltage count.
    if (count < 0 || count > JP_MAX_HEADS || voltagesPerHead > JP_MAX_VOLTAGES) return false;
    Lock lk(m_);
    headCount_ = count;
    if (voltagesPerHead >= 0) {
        for (auto& h : rec_.heads) h.nVoltageNum = voltagesPerHead;
        markDirtyLocked();
    }
    return true;
}

void Board::reportHeadCount(int count)
{
    Lock lk(m_);
    reportedHeadCount_ = count;
}

// Count -1 fails every call, and delayMs must not be negative. SystemInit, SystemClose and
// SetMessageCallback cannot take a fault.
bool Board::injectFault(const std::string& name, long long result, int count, int delayMs)
{
    Fn fn;
    if (!fnByName(name, fn) || fn == Fn::SystemInit || fn == Fn::SystemClose || fn == Fn::SetMessageCallback)
        return false;
    if (count == 0 || count < -1 || delayMs < 0) return false;
    Lock lk(m_);
    faults_[static_cast<int>(fn)] = Fault{true, result, count, delayMs};
    return true;
}

void Board::clearFaults()
{
    Lock lk(m_);
    faults_.fill(Fault{});
}

void Board::forceStatus(int status, int ms)
{
    Lock lk(m_);
    if (status < 0) {
        forced_ = -1;
        return;
    }
    forced_ = status;
    // A negative ms forces the status until cleared. 500 ms at board time 2 s holds it until 2.5
    // s.
    forcedUntil_ = ms < 0 ? -1 : nowLocked() + static_cast<Micros>(ms) * 1000;
}

void Board::clearForcedStatus()
{
    Lock lk(m_);
    forced_ = -1;
}

void Board::failFirmwareMidway(bool fail)
{
    Lock lk(m_);
    failFirmware_ = fail;
}

int Board::status()
{
    Lock lk(m_);
    return statusLocked(nowLocked());
}

// Builds a copy the caller can read without the lock. The link reads Down before init.
View Board::viewLocked(Micros now) const
{
    View v;
    v.initialized = initialized_;
    v.manualClock = manual_;
    v.nowMs = double(now) / 1000.0;
    v.status = statusLocked(now);
    v.link = initialized_ ? link_ : Link::Down;
    v.activity = activity_;
    v.moveCode = moveCode_;
    // The remaining time is never negative, even past actEnd_ before the next tick.
    v.activityRemainingMs = activity_ == Activity::Idle ? 0 : std::max(0.0, double(actEnd_ - now) / 1000.0);
    for (const Job& j : jobs_) {
        JobView jv;
        jv.kind = j.kind;
        jv.received = j.received;
        jv.printed = static_cast<std::int64_t>(j.printed);
        jv.expected = j.expected;
        jv.percent = j.lastPercent;
        jv.closed = j.closed;
        jv.done = j.done;
        jv.images = j.images;
        jv.pattern = j.pattern;
        v.jobs.push_back(jv);
    }
    v.paused = paused_;
    v.channelOpen = channel_.open;
    v.channelAborted = channel_.aborted;
    v.x = x_;
    v.y = y_;
    v.z = z_;
    v.boardError = boardError_;
    v.inkSupplyAlarm = inkAlarm_;
    v.heads = headCount_;
    v.blockedSenders = blockedSenders_;
    v.messagesPosted = postedSeq_;
    v.messagesDelivered = deliveredSeq_;
    v.firmwareSize = rec_.firmwareSize;
    v.firmwareCrc = rec_.firmwareCrc;
    v.firmwareUpdates = firmwareUpdates_;
    for (int i = 0; i < JP_MAX_HEADS; ++i) {
        v.waveSize[i] = rec_.waveSize[i];
        v.waveCrc[i] = rec_.waveCrc[i];
    }
    return v;
}

View Board::view()
{
    Lock lk(m_);
    return viewLocked(nowLocked());
}

std::vector<JournalEntry> Board::journal(const std::string* fn)
{
    Lock lk(m_);
    std::vector<JournalEntry> out;
    for (const auto& e : journal_) {
        if (!fn || e.fn == *fn) out.push_back(e);
    }
    return out;
}

void Board::clearJournal()
{
    Lock lk(m_);
    journal_.clear();
}

Records Board::records()
{
    Lock lk(m_);
    return rec_;
}

Values Board::values()
{
    Lock lk(m_);
    Values v;
    v.language = rec_.language;
    v.uvStatus = rec_.uvStatus;
    std::memcpy(v.grayMap, rec_.grayMap, sizeof v.grayMap);
    v.colorDepth = rec_.colorDepth;
    v.fireHz = rec_.fireHz;
    v.uvOffsets = rec_.uvOffsets;
    v.printSense = rec_.printSense;
    return v;
}

std::vector<_REALTIME_INFO> Board::heads()
{
    Lock lk(m_);
    const Micros now = nowLocked();
    // Returns only the first headCount_ heads; a count of 0 gives an empty vector.
    std::vector<_REALTIME_INFO> out(static_cast<std::size_t>(headCount_));
    for (int i = 0; i < headCount_; ++i) fillHeadLocked(i, now, out[static_cast<std::size_t>(i)]);
    return out;
}

std::vector<unsigned char> Board::lastJobBytes()
{
    Lock lk(m_);
    return capture_;
}

// Polls view and sleeps on stateCv_ for at most 5 ms at a time. The predicate runs without m_, so
// it may call the board. A negative timeout checks once.
bool Board::waitFor(const std::function<bool(const View&)>& pred, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        View v = view();
        if (pred(v)) return true;
        Lock lk(m_);
        // The deadline is checked after the predicate, so a state that holds at the deadline still
        // counts.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        stateCv_.wait_until(lk, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)));
    }
}

}  // namespace detail
}  // namespace jpsim
