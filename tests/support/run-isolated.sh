#!/usr/bin/env bash
# Runs one test program with a home folder, XDG folders and temporary folder of its own, empty at
# the start and removed at the end: no test reads or changes the user's files, and no run sees what
# an earlier run left (a file dialog's remembered folders, a Documents folder, a font cache).
set -u
base=${TMPDIR:-/tmp}
# Each run holds a lock on its folder's launcher.lock while it lives; the test it runs inherits
# the lock. A run killed outright (a test past its time limit) could not remove its folder: the
# next run removes the folders whose lock it can take, and only those.
for stale in "$base"/parvex-test.*; do
  [ -f "$stale/launcher.lock" ] || continue
  ( flock -n 8 && rm -rf "$stale" ) 8<"$stale/launcher.lock" 2>/dev/null
done
root=$(mktemp -d "$base/parvex-test.XXXXXX") || exit 1
# Locked before it gets the name the clean-up looks for, so no other run sees it unlocked.
exec 9>"$root/launcher.lock.new" && flock 9 && mv "$root/launcher.lock.new" "$root/launcher.lock" || exit 1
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
