#!/usr/bin/env bash
# Builds the programs, the tools and the data files into build/ and starts nothing.
# Usage: tools/build.sh          (VIEWERS_BUILD_DIR=<dir> builds elsewhere than build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VIEWERS_BUILD_DIR:-build}

tools/ensure-deps.sh build

# A first configure builds only the programs and tools; an existing build/ keeps its own settings.
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIEWERS_TESTS=OFF -DVIEWERS_BENCH=OFF \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
fi
echo "building into $build/ ..."
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log" >&2; exit 1; }
echo "built: the programs and their data files in $build/run, the tools in $build/tools"
