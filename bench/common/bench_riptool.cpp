// Write speed of the RIP file writer: a 256 MiB file per iteration, per pattern.

#include "RipWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

void WriteFile(benchmark::State& state, riptool::Pattern pattern)
{
    // Each process gets its own file name through its pid, and every iteration overwrites the same
    // file.
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("bench_riptool_" + std::to_string(::getpid()) + ".prn"))
                                 .string();
    riptool::RipLayout layout;
    layout.pattern = pattern;
    layout.width = 32768; // 8 KiB plane lines at 2 bits
    layout.bitsPerPixel = 2;
    layout.planes = 8;
    layout.lines = 4096; // 256 MiB of raster
    // Computed once, since every iteration writes the same layout; it is used only for the byte
    // rate.
    const int64_t size = riptool::FileSize(layout);
    for (auto _ : state) {
        std::string error;
        if (!riptool::WriteRipFile(path, layout, &error)) {
            state.SkipWithError(error.c_str());
            // On failure the loop stops, but the file is still removed and the bytes are counted
            // for the iterations completed.
            break;
        }
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

// Each capture registers its own benchmark, such as WriteFile/zero, with the pattern passed as the
// second argument.
BENCHMARK_CAPTURE(WriteFile, zero, riptool::Pattern::Zero)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteFile, stripes, riptool::Pattern::Stripes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteFile, ramp, riptool::Pattern::Ramp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteFile, random, riptool::Pattern::Random)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
