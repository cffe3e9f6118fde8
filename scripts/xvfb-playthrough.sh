#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display, as a person would: xdotool clicks the
# main menu's classic entry, taps its way across the board removing groups, and then the window
# is closed (SIGTERM, which the window turns into a close). The game writes its last frame as a
# screenshot; the X display is captured as well; and the saved run left in the data folder must
# hold the removals, since closing the window saves the stage in play.
#
# usage: scripts/xvfb-playthrough.sh [OUT_DIR] [BUILD_DIR]
#   OUT_DIR    where playthrough.png (the game's last frame) and display.png go
#              (default: screens/xvfb)
#   BUILD_DIR  a configured build tree (default: build/); jellyrun and the assets are built in it
# Needs Xvfb, xdotool and python3; ImageMagick's import for display.png (optional).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The window is 640 x 960 pixels, 2 pixels per design point; design y runs upwards.
click() {
    xdotool mousemove --window "$window" "$(($1 * 2))" "$((960 - $2 * 2))" click 1
    sleep "${3:-0.3}"
}

# The middle of board cell (x, y): the board is 305 points wide on this screen, starting at
# (7.5, 65) in design points, 30.5 points a cell.
tap_cell() {
    click "$(((75 + 305 * $1 + 152) / 10))" "$(((650 + 305 * $2 + 152) / 10))" 0.35
}

if [ "${1:-}" = "--inside" ]; then
    out=$2 build=$3 data=$4
    "$build/desktop/jellyrun" --window 640x960 --seed 3 --lang en --data "$data" \
        --screenshot "$out/playthrough.png" --frames 6000 &
    game=$!
    window=$(xdotool search --sync --onlyvisible --name "Jelly Run" | head -n 1)
    sleep 2                   # the main menu comes up
    click 160 232 3           # "Classic": the board fills
    for y in 0 1 2 3; do
        for x in 0 1 2 3 4 5 6 7 8 9; do
            tap_cell "$x" "$y"
        done
    done
    sleep 1
    if command -v import >/dev/null; then
        import -window root "$out/display.png" || echo "no capture of the display" >&2
    fi
    kill -TERM "$game"
    wait "$game"
    exit
fi

out=${1:-$root/screens/xvfb}
build=${2:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
ninja -C "$build" jellyrun assets
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$root/scripts/with-display.sh" "$0" --inside "$out" "$build" "$data"

test -s "$out/playthrough.png" || { echo "the game wrote no screenshot" >&2; exit 1; }
python3 - "$data/jellyrun.sqlite" <<'PY'
import sqlite3, sys
entries = dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM entries"))
score, board = int(entries.get("score", 0)), str(entries.get("board", ""))
gems = sum(1 for cell in board.split(",") if cell not in ("", "-1"))
print(f"saved run: stage {int(entries.get('stage', 0)) + 1}, score {score}, {gems} gems on the board")
if not int(entries.get("saved", 0)) or score <= 0 or gems == 0:
    sys.exit("the play-through removed no group, or closing the window lost the run")
PY
echo "pictures in $out"
