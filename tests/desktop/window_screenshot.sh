#!/usr/bin/env bash
# Runs jellyrun in a window on a virtual X display and headless, replaying the same recording,
# and checks that the window's last frame is the very picture the headless run draws (both in
# software; tests/gpu holds the GPU renderer's window runs).
# usage: window_screenshot.sh JELLYRUN RECORDING
set -euo pipefail
program=$1
recording=$2
work=$(mktemp -d)
# Sanitizer builds: SDL's own leftovers from opening a display are not ours to report.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan-window.supp"
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/../../scripts/with-display.sh" \
    "$program" --window 540x960 --renderer software --replay "$recording" --data "$work/window-data" \
    --screenshot "$work/window.png" --trace "$work/window.trace"
"$program" --headless --window 540x960 --replay "$recording" --data "$work/headless-data" \
    --screenshot "$work/headless.png" --trace "$work/headless.trace"

test -s "$work/window.png" || { echo "no screenshot from the window" >&2; exit 1; }
cmp "$work/window.png" "$work/headless.png" || { echo "window and headless pictures differ" >&2; exit 1; }
cmp "$work/window.trace" "$work/headless.trace" || { echo "window and headless runs differ" >&2; exit 1; }
echo "window and headless runs agree ($(wc -l < "$work/window.trace") frames)"
