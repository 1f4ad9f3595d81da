#!/usr/bin/env bash
# Builds searchcompare with ThreadSanitizer in a folder of its own (only what it needs) and runs a
# scenario batch on 4 threads in both dialects, --moves 4 and --moves 8: a single report, or a
# run that does not end with status 0, fails.
# Usage: tools/tsan-check.sh [BUILD_FOLDER]   (default build-tsan)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-$root/build-tsan}
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DVIEWERS_WERROR=ON -DVIEWERS_TESTS=OFF -DVIEWERS_BENCH=OFF \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target searchcompare samplemaps 2>&1 | grep -E 'error|warning'
test "${PIPESTATUS[0]}" -eq 0 || exit 1

data=$build/data
mkdir -p "$data"
"$build/tools/samplemaps" rooms 96 80 60 1 "$data/rooms.map" || exit 1
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
status=0
for moves in 4 8; do
  log=$data/moves$moves.log
  "$build/tools/searchcompare" --moves "$moves" --scen "$data/rooms.map.scen" "$data/rooms.map" --threads 4 \
    --csv "$data/moves$moves.csv" >"$log" 2>&1
  result=$?
  if [ $result -ne 0 ] || grep -q ThreadSanitizer "$log"; then
    echo "thread check, --moves $moves: FAILED (status $result)"
    head -n 40 "$log"
    status=1
  else
    echo "thread check, --moves $moves: $(grep -cv '^id,' "$data/moves$moves.csv") rows on 4 threads, no reports"
  fi
done
exit $status
