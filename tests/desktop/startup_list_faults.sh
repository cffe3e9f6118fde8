#!/usr/bin/env bash
# Starts jellyrun in a window on a virtual X display with a start-up picture list that is no
# file (a pipe), then with one that names a pipe and an endless device as pictures: each start
# must show its frames and quit instead of hanging, and the pipe must give way to a real list.
# usage: startup_list_faults.sh JELLYRUN
set -euo pipefail
program=$1
work=$(mktemp -d)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan-window.supp"
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"

start() {
    "$(dirname "$0")/../../scripts/with-display.sh" \
        timeout -s KILL 60 "$program" --window 360x640 --frames 20 --data "$work/data" 2>"$work/errors" || {
        echo "$1: jellyrun did not end by itself (status $?)" >&2
        cat "$work/errors" >&2
        exit 1
    }
}

mkfifo "$work/data/startup-pictures.txt"
start "a pipe as the list"
grep -q "start-up picture list" "$work/errors" || { echo "the pipe went unreported" >&2; exit 1; }
test -f "$work/data/startup-pictures.txt" && ! test -p "$work/data/startup-pictures.txt" ||
    { echo "the list was not written in the pipe's place" >&2; exit 1; }

mkfifo "$work/pipe.png"
printf '%s\n/dev/zero\n' "$work/pipe.png" >"$work/data/startup-pictures.txt"
start "a pipe and a device as pictures"
echo "start-up picture lists that are no files, or name none, cost nothing but the head start"
