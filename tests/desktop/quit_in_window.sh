#!/usr/bin/env bash
# Quits jellyrun the ways a player does, in a window on a virtual X display driven by xdotool,
# and checks that the process is gone with status 0 and that a setting changed just before (too
# recently for the store's own flush) is on disk.
#   escape:        settings, sound off, Resume, then Escape on the main menu
#   settings-quit: settings, music off, then the dialog's Quit
# usage: quit_in_window.sh JELLYRUN
set -euo pipefail
program=$1
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan-window.supp"

# Design points of a 640 x 960 window (2 pixels a point, y upwards).
click() {
    xdotool mousemove --window "$window" "$(($1 * 2))" "$((960 - $2 * 2))" click 1
    sleep 0.3
}

if [ "${1:-}" = "--inside" ]; then
    program=$2 case=$3 data=$4
    "$program" --window 640x960 --lang en --data "$data" &
    game=$!
    window=$(xdotool search --sync --onlyvisible --name "Jelly Run" | head -n 1)
    # The list of start-up pictures is written once the first frame is on screen.
    for _ in $(seq 100); do
        [ -s "$data/startup-pictures.txt" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$window"
    click 40 92 # settings
    # The dialog pops in over 0.3 s of game time; a loaded machine (the sanitizer tree beside other
    # suites) draws few frames a second, so give its buttons time to reach their places.
    sleep 2
    case $case in
        escape)
            click 100 310 # sound
            click 160 210 # Resume
            start=$(date +%s%N)
            xdotool key Escape
            ;;
        settings-quit)
            click 220 310 # music
            start=$(date +%s%N)
            click 160 150 # Quit
            ;;
    esac
    for _ in $(seq 50); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game" 2>/dev/null; then
        echo "$case: jellyrun still runs 5 s after quitting" >&2
        kill -TERM "$game"
        wait "$game" || true
        exit 1
    fi
    status=0
    wait "$game" || status=$?
    echo "$case: ended with status $status after $((($(date +%s%N) - start) / 1000000)) ms"
    exit "$status"
fi

failed=0
for case in escape settings-quit; do
    data=$(mktemp -d)
    if ! "$(dirname "$0")/../../scripts/with-display.sh" "$0" --inside "$program" "$case" "$data"; then
        echo "$case: jellyrun did not end cleanly" >&2
        failed=1
    fi
    key=$([ "$case" = escape ] && echo sound || echo music)
    stored=$(sqlite3 "$data/jellyrun.sqlite" "SELECT value FROM entries WHERE key = '$key'" || true)
    if [ "$stored" != 0 ]; then
        echo "$case: '$key' is '$stored' in the store, not 0: the quit did not flush it" >&2
        failed=1
    fi
    rm -rf "$data"
done
exit "$failed"
