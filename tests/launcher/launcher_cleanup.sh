#!/usr/bin/env bash
# A launcher's clean-up removes the folders of runs that are gone and never the folder of a run
# that is still going, whatever that run's folder holds at the moment.
set -u
launcher=$1
work=$(mktemp -d) || exit 1
trap 'touch "$work/release.live" "$work/release.killed"; wait; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits until the test command holds, up to a ceiling far above any normal wait.
wait_for() {
  local i
  for ((i = 0; i < 2400; ++i)); do
    eval "$1" && return 0
    sleep 0.05
  done
  echo "gave up waiting for: $1"
  return 1
}

# Starts a run whose test writes its pid to $work/home.<name>.pid and its home folder to
# $work/home.<name>, then waits for $work/release.<name>. Sets run_pid.
start_run() {
  local name=$1
  TMPDIR=$work/base "$launcher" bash -c 'echo $$ > "$0.pid"; echo "$HOME" > "$0.tmp" && mv "$0.tmp" "$0"; until [ -e "$1" ]; do sleep 0.05; done' \
    "$work/home.$name" "$work/release.$name" &
  run_pid=$!
  wait_for "[ -s '$work/home.$name' ]" || exit 1
}

folder_of() { dirname "$(cat "$work/home.$1")"; }
clean_up() { TMPDIR=$work/base "$launcher" true; }

mkdir "$work/base"
pid_max=$(cat /proc/sys/kernel/pid_max)
unseen_pid=$((pid_max - 1))
while [ -e "/proc/$unseen_pid" ]; do unseen_pid=$((unseen_pid - 1)); done

# What a live run's folder may hold while another launcher looks: a pid file being written, or
# the pid of a launcher this one cannot see (another user, another pid namespace).
for case in "empty pid file" "pid of another namespace"; do
  start_run live
  folder=$(folder_of live)
  case $case in
  "empty pid file") : > "$folder/launcher.pid" ;;
  *) echo "$unseen_pid" > "$folder/launcher.pid" ;;
  esac
  clean_up
  [ -d "$folder/home" ] || fail "$case: another launcher removed a live run's folder"
  touch "$work/release.live"
  wait "$run_pid"
  [ -e "$folder" ] && fail "$case: the run did not remove its own folder"
  rm -f "$work/release.live" "$work/home.live"
done

# A launcher killed outright leaves its folder; while the test it started still runs, the folder
# is in use and stays; once that test is gone too, the next launcher removes it.
start_run killed
folder=$(folder_of killed)
test_pid=$(cat "$work/home.killed.pid")
kill -KILL "$run_pid"
wait "$run_pid" 2>/dev/null
clean_up
[ -d "$folder/home" ] || fail "killed: the folder of a test that still runs was removed"
kill -KILL "$test_pid"
wait_for "! kill -0 $test_pid 2>/dev/null" || exit 1
clean_up
[ -e "$folder" ] && fail "killed: the folder of a run that is gone was left"

# A folder no launcher made is not the clean-up's to remove.
mkdir "$work/base/parvex-test.byhand"
clean_up
[ -d "$work/base/parvex-test.byhand" ] || fail "a folder without a launcher's lock was removed"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
