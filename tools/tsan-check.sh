#!/usr/bin/env bash
# Builds searchcompare with ThreadSanitizer in a folder of its own (only what it needs) and runs a
# scenario batch on 4 threads in both dialects, --moves 4 and --moves 8: a single report, or a
# run that does not end with status 0, fails.
# The same folder is the tools-only build: configured with BUILD_VIEWERS=OFF and GL, GLUT and X11
# ruled out (with their tests and benchmarks), it builds the four tools too, and fails when a tool
# includes a GL or GLUT header.
# Usage: tools/tsan-check.sh [BUILD_FOLDER]   (default build-tsan)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-$root/build-tsan}
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DVIEWERS_WERROR=ON -DVIEWERS_TESTS=ON -DVIEWERS_BENCH=ON \
  -DBUILD_VIEWERS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=TRUE \
  -DCMAKE_DISABLE_FIND_PACKAGE_X11=TRUE \
  >"$build/configure.log" 2>&1 || { echo "tools without GL: configure FAILED"; cat "$build/configure.log"; exit 1; }
tools="mazegen searchcompare flowgen datagen"
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $tools samplemaps 2>&1 | grep -E 'error|warning'
test "${PIPESTATUS[0]}" -eq 0 || { echo "tools without GL: build FAILED"; exit 1; }
# The compiler's dependency files list every header a tool's objects read.
gl_headers=$(grep -rlE '/GL/(gl|glu|glut|freeglut)[^/]*\.h' "$build" --include='*.d' --include='compiler_depend.make')
if [ -n "$gl_headers" ]; then
  echo "tools without GL: GL headers read by"; echo "$gl_headers"; exit 1
fi
echo "tools without GL: configured with BUILD_VIEWERS=OFF, no GL, GLUT or X11; built $tools"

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
