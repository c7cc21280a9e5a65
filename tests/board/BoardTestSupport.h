// Helpers shared by the board library tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "JobPrint.h"
#include "JobPrintSim.h"

namespace boardtest {

constexpr unsigned kBoardMsg = 0x464;
constexpr JP_HWND kWindow = 0x5151;

struct Message {
    JP_HWND hwnd;
    unsigned msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// Collects the board's messages as the program's window would receive them.
class Recorder {
public:
    static void callback(void* ctx, JP_HWND hwnd, unsigned msg, std::uintptr_t w, std::intptr_t l)
    {
        auto* self = static_cast<Recorder*>(ctx);
        // A slow receiver: the board must not run ahead of what was handed on.
        if (const int d = self->delayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(d));
        std::lock_guard<std::mutex> g(self->m_);
        self->messages_.push_back({hwnd, msg, w, l});
        if (self->closedFlag_ && self->closedFlag_->load()) self->afterClose_.fetch_add(1);
    }

    std::atomic<int> delayMs{0};

    std::vector<Message> all() const
    {
        std::lock_guard<std::mutex> g(m_);
        return messages_;
    }

    std::vector<std::intptr_t> values(std::uintptr_t wParam) const
    {
        std::lock_guard<std::mutex> g(m_);
        std::vector<std::intptr_t> out;
        for (const auto& m : messages_) {
            if (m.wParam == wParam) out.push_back(m.lParam);
        }
        return out;
    }

    void clear()
    {
        std::lock_guard<std::mutex> g(m_);
        messages_.clear();
        delayMs = 0;
    }

    // Counts messages that arrive once *flag is set.
    void watchClose(std::atomic<bool>* flag) { closedFlag_ = flag; }
    int afterClose() const { return afterClose_.load(); }

private:
    mutable std::mutex m_;
    std::vector<Message> messages_;
    std::atomic<bool>* closedFlag_ = nullptr;
    std::atomic<int> afterClose_{0};
};

// Fresh board on the manual clock, started and registered like the program does.
inline void startBoard(Recorder& rec, const jpsim::Config* cfg = nullptr, bool manual = true)
{
    jpsim::reset();
    if (cfg) jpsim::configure(*cfg);
    jpsim::useManualClock(manual);
    SystemInit();
    SetMessageCallback(&Recorder::callback, &rec);
    SetMessageWindow(kWindow, kBoardMsg);
}

// A RIP header for the given raster.
inline QByteArray ripHeader(int width, int height, int colors, int bpp, int xdpi = 720, int ydpi = 720,
                            int bytesPerLine = -1)
{
    QByteArray h(84, '\0');
    auto put = [&h](int off, std::int32_t v) { std::memcpy(h.data() + off, &v, 4); };
    put(8, width);
    put(12, height);
    put(16, colors);
    put(20, bpp);
    put(24, xdpi);
    put(28, ydpi);
    put(36, bytesPerLine >= 0 ? bytesPerLine : (width * bpp + 7) / 8);
    return h;
}

// A well-formed RIP stream with patterned raster bytes.
inline QByteArray ripStream(int width, int height, int colors, int bpp)
{
    QByteArray data = ripHeader(width, height, colors, bpp);
    const int rasterBytes = (width * bpp + 7) / 8 * colors * height;
    data.reserve(84 + rasterBytes);
    for (int i = 0; i < rasterBytes; ++i) data.append(static_cast<char>((i * 7 + 3) & 0xFF));
    return data;
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline int send(const QByteArray& data, JP_HANDLE h = nullptr)
{
    return Printer_Send(h, data.constData(), data.size());
}

}  // namespace boardtest
