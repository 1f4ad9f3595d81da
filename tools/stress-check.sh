#!/usr/bin/env bash
# Runs the process tests (ctest label "process": the programs and the tools started as real
# processes) several times while the machine is loaded with four busy processes per core
# (stress-ng), and prints each round's figures and failures. A test that fails here depends on
# how fast the machine is: on how many frames fit into a span of wall time, say. Not part of
# tools/test.sh; run it by hand after changing a process test.
# Usage: tools/stress-check.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR  a configured normal build (default build-test/normal, made by tools/test.sh);
#              it is brought up to date first
#   ROUNDS     default 3
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build-test/normal}
rounds=${2:-3}

case $rounds in
  '' | *[!0-9]* | 0) echo "stress-check.sh: ROUNDS must be a whole number above 0, not '$rounds'" >&2; exit 2 ;;
esac
tools/ensure-deps.sh stress || exit 1
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "stress-check.sh: $build is not a configured build; run tools/test.sh --quick first, or name one" >&2
  exit 2
fi
jobs=$(nproc)
echo "== building $build"
cmake --build "$build" -j"$jobs" >"$build.stress-build.log" 2>&1 || {
  tail -n 30 "$build.stress-build.log"
  exit 1
}

workers=$((4 * jobs))
stress-ng --cpu "$workers" --timeout 0 --quiet &
stress_pid=$!
trap 'kill "$stress_pid" 2>/dev/null; wait "$stress_pid" 2>/dev/null' EXIT
sleep 2
echo "== load: $workers busy processes on $jobs cores (load average $(cut -d' ' -f1 /proc/loadavg))"

failures_total=0
for round in $(seq 1 "$rounds"); do
  log="$root/$build.stress-$round.log"
  started=$(date +%s)
  (cd "$build" && "$root/tools/with-display.sh" --virtual ctest -L process -j"$jobs" --output-on-failure) >"$log" 2>&1
  seconds=$(($(date +%s) - started))
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n1)
  failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\|Not Run\).*/\1 (\2)/p' "$log")
  echo "round $round: ${summary:-no summary, see $log} in ${seconds} s (load average $(cut -d' ' -f1 /proc/loadavg))"
  if [ -n "$failed" ]; then
    echo "$failed" | sed 's/^/  failed: /'
    failures_total=$((failures_total + $(echo "$failed" | wc -l)))
  elif [ -z "$summary" ]; then
    failures_total=$((failures_total + 1))
  fi
done
echo "$failures_total failures in $rounds rounds under load (logs: $build.stress-N.log)"
[ "$failures_total" -eq 0 ]
