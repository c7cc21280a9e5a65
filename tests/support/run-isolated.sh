#!/usr/bin/env bash
# Runs one test program with a home folder, XDG folders and temporary folder of its own, empty at
# the start and removed at the end: no test reads or changes the user's files, and no run sees what
# an earlier run left (a file dialog's remembered folders, a Documents folder, a font cache).
set -u
base=${TMPDIR:-/tmp}
# A run killed outright (a test past its time limit) could not remove its folder: the next run
# removes those whose launcher is gone.
for stale in "$base"/parvex-test.*; do
  [ -f "$stale/launcher.pid" ] || continue
  pid=$(cat "$stale/launcher.pid" 2>/dev/null) || continue
  kill -0 "$pid" 2>/dev/null || rm -rf "$stale"
done
root=$(mktemp -d "$base/parvex-test.XXXXXX") || exit 1
echo $$ > "$root/launcher.pid"
trap 'rm -rf "$root"' EXIT
trap 'exit 143' TERM HUP
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/tmp" || exit 1
# A test that runs part of itself as another user needs to reach its files, as under /tmp.
chmod 755 "$root" "$root/tmp" || exit 1
# Qt refuses a runtime folder that others may read.
mkdir -m 700 "$root/runtime" || exit 1
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" TMPDIR="$root/tmp"
"$@"
