#!/usr/bin/env bash
# Builds the static site with the four programs for the browser into build-web/site/: the same
# C++ sources compiled by Debian's emscripten, the pages, and the data files datagen writes.
# Usage: tools/web.sh [NATIVE_BUILD_DIR]   (default build; its datagen writes the data files)
# Serve it with: python3 -m http.server -d build-web/site --bind 127.0.0.1 8000
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
native=${1:-build}

# Debian's emscripten finds acorn (for -O2) only through NODE_PATH. Its prebuilt system
# libraries live in its read-only cache, so EM_CACHE is left alone.
export NODE_PATH=/usr/share/nodejs
for tool in emcmake emcc; do
  command -v "$tool" >/dev/null || { echo "web.sh: $tool is missing (tools/ensure-deps.sh web)" >&2; exit 1; }
done

# The data files come from the native generator.
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" --target datafiles -j"$(nproc)" >/dev/null

mkdir -p build-web
emcmake cmake -S "$root" -B build-web/cmake -DCMAKE_BUILD_TYPE=Release -DVIEWERS_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >build-web/configure.log 2>&1 \
  || { cat build-web/configure.log; exit 1; }
cmake --build build-web/cmake -j"$(nproc)" 2>&1 | { grep -E 'error|warning' || true; }
test "${PIPESTATUS[0]}" -eq 0

rm -rf build-web/site
python3 web/make_site.py build-web/site build-web/cmake/run "$native/run" docs
echo "site: build-web/site ($(du -sh build-web/site | cut -f1))"
