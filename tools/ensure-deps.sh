#!/usr/bin/env bash
# Checks the Debian packages a command needs and installs the missing ones when run as root;
# otherwise prints the one apt-get line to run and stops.
# Usage: tools/ensure-deps.sh build|run|test
set -euo pipefail

packages=(g++ cmake make pkg-config libgl1-mesa-dev libglu1-mesa-dev freeglut3-dev libx11-dev libcli11-dev libcairo2-dev libgif-dev)
if [ "${1:-build}" = "run" ]; then
  packages+=(xvfb x11-utils)
fi
if [ "${1:-build}" = "test" ]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb x11-utils xdotool x11-apps imagemagick apitrace apitrace-tracers clang libclang-rt-14-dev libtsan2 dpkg-dev file lintian python3 groff-base emscripten chromium nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  # A Node.js installed another way, with its own npm, serves as well as Debian's packages (and
  # Debian's npm package cannot be installed beside it).
  case $p in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages; run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
