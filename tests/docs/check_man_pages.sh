#!/bin/sh
# Checks the manual pages the build made: every page named exists, groff reads it without a single
# warning, it names the project's version, has the sections a reader looks for, and holds none of
# an option parser's words.
# Usage: check_man_pages.sh MAN_FOLDER VERSION NAME...
folder=$1 version=$2
shift 2
failed=0
for name in "$@"; do
    page=$folder/$name.1.gz
    if [ ! -e "$page" ]; then
        echo "$name: no manual page $page"
        failed=1
        continue
    fi
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || { echo "$name: groff fails"; failed=1; }
    if [ -n "$warnings" ]; then
        printf '%s: groff warns:\n%s\n' "$name" "$warnings"
        failed=1
    fi
    for section in NAME SYNOPSIS DESCRIPTION '"EXIT STATUS"' '"SEE ALSO"'; do
        if ! zcat "$page" | grep -qx ".SH $section"; then
            echo "$name: no section $section"
            failed=1
        fi
    done
    if zcat "$page" | grep -E -q 'Excludes:|Needs:|Positionals:|FILE\.obj TEXT'; then
        echo "$name: option-parser words in the page"
        failed=1
    fi
    if ! zcat "$page" | grep -q "$version"; then
        echo "$name: the page does not name version $version"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "$# manual pages read without warnings"
exit $failed
