#!/usr/bin/env bash
# Starts the program found in the given program folder on the simulated printer, with a few
# sample RIP files made beside it. Without a display it runs on a virtual one (xvfb-run).
set -euo pipefail
dir=${1:?program folder}
if [ ! -x "$dir/WBParvex" ]; then
  echo "The program is not built yet; the program folder holds:"; ls "$dir"; exit 0
fi
dir=$(cd "$dir" && pwd)

# Sample RIP files for the Quick Print tab's Add button, made once with the project's riptool.
samples="$dir/samples"
riptool="$dir/../tools/riptool/riptool"
if [ -x "$riptool" ]; then
  mkdir -p "$samples"
  make_sample() {
    local name=$1; shift
    [ -f "$samples/$name" ] || "$riptool" -q "$@" "$samples/$name"
  }
  # 720 x 720 dpi like the shipped printer model; 2 x 1 inch, 3 x 2 inch and 4 x 1 inch.
  make_sample stripes_cmyk.prn -w 1440 -l 720 -p 4 -b 2 --pattern stripes
  make_sample ramp_cmyk.prn -w 2160 -l 1440 -p 4 -b 2 --pattern ramp
  make_sample random_cmyk_1bit.prt -w 2880 -l 720 -p 4 -b 1 --pattern random
  echo "Sample RIP files to add on the Quick Print tab: $samples"
else
  echo "The riptool is not built ($riptool): no sample RIP files were made."
fi

cd "$dir"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (DISPLAY and WAYLAND_DISPLAY are empty)."
  echo "The program now runs on a virtual display, where its window can be neither seen nor closed."
  echo "Ctrl+C ends it at once and skips its clean shutdown (settings and the job list are saved as they"
  echo "change, but the board simulation's state and the last Open Files folder may not be)."
  echo "To close it cleanly, run it from a desktop session and close its window."
  echo "To run it like this by hand:  cd '$dir' && xvfb-run -a -s '-screen 0 1600x900x24 -dpi 96' ./WBParvex -geometry 1600x900+0+0"
  echo "To see the window, start it from a desktop session:  cd '$dir' && ./WBParvex"
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed (Debian package xvfb: sudo apt-get install xvfb)."
    exit 1
  fi
  # The forms were laid out at 96 dpi; there is no window manager to maximise the window.
  exec xvfb-run -a -s "-screen 0 1600x900x24 -dpi 96" ./WBParvex -geometry 1600x900+0+0
fi
exec ./WBParvex
