#!/usr/bin/env bash
# Builds the programs and the data files into build/ and starts gridroute in build/run, where
# its maze and texture files are. Without a display that answers, gridroute runs on a private
# virtual display (Xvfb); its console dialogue works the same either way.
# Usage: tools/run.sh          (VIEWERS_BUILD_DIR=<dir> builds elsewhere than build/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VIEWERS_BUILD_DIR:-build}

tools/ensure-deps.sh run
VIEWERS_BUILD_DIR=$build tools/build.sh

cd "$build/run"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./gridroute "$@"
fi
echo "no display found: starting gridroute on a virtual display (Xvfb); its console works as usual, Ctrl-C ends it"
exec "$root/tools/with-display.sh" --virtual ./gridroute "$@"
