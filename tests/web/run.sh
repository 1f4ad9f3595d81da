#!/usr/bin/env bash
# Runs the browser tests of the site against the native programs of a build, on the display the
# caller provides (tools/with-display.sh --virtual tests/web/run.sh BUILD).
# Usage: tests/web/run.sh NATIVE_BUILD_DIR [SITE_DIR]   (default site: build-web/site)
# The test files: web_test.mjs (the four programs' pages) and compare_test.mjs (the comparison
# page, against the build's searchcompare); VIEWERS_WEB_TESTS=FILE runs only the files named.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)/run
site=$(cd "${2:-$here/../../build-web/site}" && pwd)

# playwright-core, at the version the lockfile names (no browser download: Debian's chromium).
if [ ! -d "$here/node_modules/playwright-core" ] || [ "$here/package-lock.json" -nt "$here/node_modules" ]; then
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
cd "$here"
# The runner counts the whole file as one test under the same timeout, so the timeout bounds the
# whole suite: on a loaded machine it takes several times as long as on a quiet one.
# The frame probe of the native build, preloaded into the native programs (native.mjs).
probe=$(dirname "$native")/tests/support/libframe_probe.so
VIEWERS_FRAME_PROBE_LIB="$probe" VIEWERS_SITE="$site" VIEWERS_NATIVE_RUN="$native" node --test --test-concurrency=1 --test-timeout=2400000 "${@:3}" ${VIEWERS_WEB_TESTS:-web_test.mjs compare_test.mjs}
