#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on its simulated printer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${PARVEX_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVEX_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec bash scripts/run-program.sh "$build/program"
