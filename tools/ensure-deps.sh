#!/usr/bin/env bash
# Checks the Debian packages a command needs and installs the missing ones when run as root;
# otherwise prints the one apt-get line to run and stops.
# Usage: tools/ensure-deps.sh build|run|test|tools|web|stress
#   build  the whole project (tools/build.sh)        run   build, and a virtual display
#   test   everything tools/test.sh runs              tools the tools, their tests and benchmarks
#   web    the browser build (tools/web.sh)                 alone, with no GL (-DBUILD_VIEWERS=OFF)
#   stress test, and the load of tools/stress-check.sh
set -euo pipefail

tool_packages=(g++ cmake make pkg-config libcli11-dev libcairo2-dev libgif-dev)
gl_packages=(libgl1-mesa-dev libglu1-mesa-dev freeglut3-dev libx11-dev)
web_packages=(emscripten chromium nodejs npm python3)
test_packages=("${tool_packages[@]}" "${gl_packages[@]}" libgtest-dev libbenchmark-dev xvfb x11-utils xdotool x11-apps imagemagick apitrace apitrace-tracers clang libclang-rt-14-dev libtsan2 dpkg-dev file lintian groff-base "${web_packages[@]}")
case "${1:-build}" in
  build) packages=("${tool_packages[@]}" "${gl_packages[@]}") ;;
  run) packages=("${tool_packages[@]}" "${gl_packages[@]}" xvfb x11-utils) ;;
  test) packages=("${test_packages[@]}") ;;
  tools) packages=("${tool_packages[@]}" libgtest-dev libbenchmark-dev) ;;
  web) packages=("${tool_packages[@]}" "${gl_packages[@]}" "${web_packages[@]}") ;;
  stress) packages=("${test_packages[@]}" stress-ng) ;;
  *)
    echo "ensure-deps.sh: unknown command '$1'; use build, run, test, tools, web or stress" >&2
    exit 2
    ;;
esac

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
