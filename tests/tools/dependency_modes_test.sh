#!/bin/sh
# tools/ensure-deps.sh on a machine where nothing is installed and the user is not root: each
# mode prints the one apt-get line it would need. The tools-only mode must ask for no GL, GLU,
# freeglut or X11 package (a cluster node has none), the browser mode for emscripten and
# chromium, and an unknown mode is refused with a line and status 2.
# Usage: dependency_modes_test.sh SOURCE_DIR
set -u
source_dir=$1
scratch=$(mktemp -d /tmp/dependency-modes-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# Stand-ins: no package installed, not root. (A node or npm on PATH still counts as installed.)
printf '#!/bin/sh\nexit 1\n' >"$scratch/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$scratch/id"
chmod +x "$scratch/dpkg-query" "$scratch/id"
failed=0
fail() { echo "FAILED: $*"; failed=1; }
asks() { PATH="$scratch:/usr/bin:/bin" bash "$source_dir/tools/ensure-deps.sh" "$1" 2>&1; }

for mode in build run test tools web stress; do
  out=$(asks $mode); status=$?
  [ $status -eq 1 ] || fail "$mode: status $status, not 1: $out"
  case $out in "missing packages; run: sudo apt-get update && sudo apt-get install -y "*) ;; *) fail "$mode: no apt-get line: $out" ;; esac
  case $out in *" g++ "*) ;; *) fail "$mode: no compiler asked for: $out" ;; esac
done
out=$(asks tools)
for gl in libgl1-mesa-dev libglu1-mesa-dev freeglut3-dev libx11-dev xvfb emscripten; do
  case "$out " in *" $gl "*) fail "tools asks for $gl: $out" ;; esac
done
for needed in libcli11-dev libcairo2-dev libgif-dev libgtest-dev libbenchmark-dev; do
  case "$out " in *" $needed "*) ;; *) fail "tools does not ask for $needed: $out" ;; esac
done
out=$(asks web)
for needed in emscripten chromium freeglut3-dev; do
  case "$out " in *" $needed "*) ;; *) fail "web does not ask for $needed: $out" ;; esac
done
out=$(asks stress)
for needed in stress-ng xdotool; do
  case "$out " in *" $needed "*) ;; *) fail "stress does not ask for $needed: $out" ;; esac
done
out=$(asks bogus); status=$?
[ $status -eq 2 ] || fail "an unknown mode gave status $status"
[ "$out" = "ensure-deps.sh: unknown command 'bogus'; use build, run, test, tools, web or stress" ] || fail "an unknown mode said: $out"
[ $failed -eq 0 ] && echo "tools/ensure-deps.sh asks for each mode's packages"
exit $failed
