// What the simulated board adds to a print transfer in throughput mode: reading a file in 64 KiB
// chunks, alone and with every chunk sent to the board.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "JobPrint.h"
#include "JobPrintSim.h"

namespace {

// One size serves both as the fread buffer and as the largest Printer_Send, so the two benchmarks
// read the file in identical pieces.
constexpr int kChunk = 65536;

// A well-formed RIP file of about `bytes` bytes in the temporary folder.
std::string makeFile(std::int64_t bytes)
{
    char name[] = "/tmp/bench_board_XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    const std::int32_t width = 8192, colors = 4, bpp = 1;
    // Bytes per raster line over all colour planes: (8192 * 1 + 7) / 8 = 1024 bytes per plane,
    // times 4 planes gives 4096.
    const std::int64_t line = (width * bpp + 7) / 8 * colors;
    // The raster fills what remains after the 84-byte header, rounded down to whole lines:
    // (268435456 - 84) / 4096 = 65535 lines for the 256 MiB request.
    const auto height = static_cast<std::int32_t>((bytes - 84) / line);
    unsigned char header[84] = {};
    const std::int32_t fields[] = {width, height, colors, bpp, 720, 720};
    // The six 32-bit fields take bytes 8 to 31, and bytesPerLine goes at byte 36; every other
    // header byte stays zero.
    std::memcpy(header + 8, fields, sizeof fields);
    const std::int32_t bytesPerLine = (width * bpp + 7) / 8;
    std::memcpy(header + 36, &bytesPerLine, 4);
    if (::write(fd, header, sizeof header) != sizeof header) std::abort();
    // Writes 64 lines (256 KiB) at a time: for 65535 lines that is 1023 full blocks and a last
    // block of 63 lines.
    std::vector<unsigned char> block(static_cast<std::size_t>(line) * 64, 0x5A);
    for (std::int64_t left = line * height; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t(block.size())));
        if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) std::abort();
        left -= static_cast<std::int64_t>(n);
    }
    ::close(fd);
    // mkstemp has replaced the X's in name, so this is the path of the file just written.
    return name;
}

const std::string& file()
{
    // Built on the first call and shared by both benchmarks; main's call to file() makes it even
    // when no benchmark ran.
    static const std::string path = makeFile(256LL << 20);
    return path;
}

std::int64_t readFile(bool send)
{
    std::FILE* f = std::fopen(file().c_str(), "rb");
    if (!f) std::abort();
    std::vector<char> buffer(kChunk);
    // The handle is opened only when sending and is used only under the same flag.
    JP_HANDLE h = send ? Printer_Open() : nullptr;
    std::int64_t total = 0;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
        if (send && Printer_Send(h, buffer.data(), static_cast<int>(n)) != static_cast<int>(n)) std::abort();
        total += static_cast<std::int64_t>(n);
    }
    if (send) Printer_Close(h);
    std::fclose(f);
    return total;
}

void BM_ReadFile(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) bytes += readFile(false);
    state.SetBytesProcessed(bytes);
}

void BM_ReadAndSendToBoard(benchmark::State& state)
{
    // The simulator is reset and configured for throughput mode with in-memory state before
    // SystemInit.
    jpsim::reset();
    jpsim::Config cfg;
    cfg.statePath = ":memory:";
    cfg.throughput = true;
    jpsim::configure(cfg);
    SystemInit();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes += readFile(true);
        // The abort is kept out of the measured time.
        state.PauseTiming();
        Printer_Abort();   // the next iteration opens a fresh channel
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    SystemClose();
}

}  // namespace

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndSendToBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(file().c_str());
    return 0;
}
