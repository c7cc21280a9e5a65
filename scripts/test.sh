#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test headless,
# then builds the fuzz targets with clang in a build of their own and runs each for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${PARVEX_TEST_BUILD:-build-test}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPARVEX_SANITIZE=ON -DPARVEX_TESTS=ON -DPARVEX_BENCH=OFF -DPARVEX_WERROR=ON
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"

fuzz=${PARVEX_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVEX_FUZZ=ON \
  -DPARVEX_TESTS=OFF -DPARVEX_BENCH=OFF
cmake --build "$fuzz" -j "$jobs" --target fuzz_all
ctest --test-dir "$fuzz" --output-on-failure -j "$jobs"
