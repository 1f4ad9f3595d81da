#!/bin/sh
# tools/build.sh in a tree copied with its build folder: the copy's build/CMakeCache.txt names the
# first tree, and the script must configure afresh (saying so) and build the copy, not the first
# tree. The script and ensure-deps.sh run as they are, on a one-target project of the same layout.
# Usage: build_script_test.sh SOURCE_DIR
set -eu
source_dir=$1
scratch=$(mktemp -d /tmp/build-script-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/first/tools"
cp "$source_dir/tools/build.sh" "$source_dir/tools/ensure-deps.sh" "$scratch/first/tools/"
cat >"$scratch/first/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(copied NONE)
add_custom_target(where ALL COMMAND echo ${PROJECT_SOURCE_DIR} > built-from.txt COMMENT "where")
CMAKE
failed=0
fail() { echo "FAILED: $*"; failed=1; }

out=$("$scratch/first/tools/build.sh" 2>&1) || fail "the first build: $out"
case $out in *"another source folder"*) fail "the first build speaks of another folder: $out" ;; esac
case $out in *"100%"*) ;; *) fail "no progress shown: $out" ;; esac
[ "$(cat "$scratch/first/build/built-from.txt")" = "$scratch/first" ] || fail "the first tree was not built"

cp -a "$scratch/first" "$scratch/copy"
rm "$scratch/copy/build/built-from.txt"
out=$("$scratch/copy/tools/build.sh" 2>&1) || fail "the copy's build: $out"
case $out in
*"build/ was configured for another source folder ($scratch/first): configuring it afresh for $scratch/copy"*) ;;
*) fail "the copy's build does not say it configures afresh: $out" ;;
esac
[ -f "$scratch/copy/build/built-from.txt" ] && [ "$(cat "$scratch/copy/build/built-from.txt")" = "$scratch/copy" ] ||
  fail "the copy was not built from its own folder"
out=$("$scratch/copy/tools/build.sh" 2>&1) || fail "the copy's second build: $out"
case $out in *"another source folder"*) fail "the second build configures afresh again: $out" ;; esac
[ $failed -eq 0 ] && echo "tools/build.sh configures a copied tree afresh"
exit $failed
