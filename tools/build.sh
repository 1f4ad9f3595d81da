#!/usr/bin/env bash
# Builds the programs, the tools and the data files into build/ and starts nothing.
# Usage: tools/build.sh          (VIEWERS_BUILD_DIR=<dir> builds elsewhere than build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VIEWERS_BUILD_DIR:-build}

tools/ensure-deps.sh build

# A build folder copied or moved with its tree still names the old source folder in its cache,
# and building there would build the old tree: it is configured afresh for this one.
mkdir -p "$build"
if [ -f "$build/CMakeCache.txt" ]; then
  made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  if [ "$(readlink -f "$made_for" 2>/dev/null || echo "$made_for")" != "$(pwd -P)" ]; then
    echo "$build/ was configured for another source folder ($made_for): configuring it afresh for $(pwd -P)"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
fi
# A first configure builds only the programs and tools; an existing build/ keeps its own settings.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIEWERS_TESTS=OFF -DVIEWERS_BENCH=OFF \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
fi
echo "building into $build/ (a first build takes a few minutes; the whole log goes to $build/build.log) ..."
# The progress: on a terminal one line that counts up, elsewhere a line at every tenth.
progress() {
  if [ -t 1 ]; then
    awk 'match($0, /^\[ *[0-9]+%\]/) { p = substr($0, 2, RLENGTH - 3) + 0
           if (p != last) { printf "\r  %d%%", p; fflush(); last = p } }
         END { if (last != "") printf "\r\033[K" }'
  else
    awk 'match($0, /^\[ *[0-9]+%\]/) { p = substr($0, 2, RLENGTH - 3) + 0
           if (p >= next_shown) { printf "  %d%%\n", p; fflush(); next_shown = p - p % 10 + 10 } }'
  fi
}
if ! cmake --build "$build" -j"$(nproc)" 2>&1 | tee "$build/build.log" | progress; then
  tail -n 40 "$build/build.log" >&2
  exit 1
fi
echo "built: the programs and their data files in $build/run, the tools in $build/tools"
