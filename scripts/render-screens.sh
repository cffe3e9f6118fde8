#!/usr/bin/env bash
# Renders headless pictures of the main menu and the classic mode: a stage in play, the pause
# dialog, the stage-end panel, the stage-clear and next-stage banners, and a lost stage with its
# continue offer; of a level of the level mode at its intro banner, in play after a few moves,
# with pieces falling, at its win and fail banners and under the dialogs the level opens (the
# win dialog with three stars, the fail dialog, the out-of-moves offer, the quit confirmation,
# the shop), in its end-of-level bonus, of a later level's power-up bar with one power-up armed,
# and on boards drawn for them a blast chain in flight and the no-match banner, and of the
# tutorial's first step over levels 1, 2 and 8; and of the level map (its first page and a middle
# page) and the level detail dialog. The level mode's pictures come in English and Chinese
# (folders en/ and zh/).
# Each picture is drawn by the game's own software renderer, the same pixels the desktop window
# shows, for a 2:3 phone (640 x 960) and a tall one (640 x 1280).
#
# usage: scripts/render-screens.sh [OUT_DIR] [BUILD_DIR]
#   OUT_DIR    where the PNGs go (default: screens/), one folder per frame size
#   BUILD_DIR  a configured build tree (default: build/); the tool and assets are built in it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/screens}
build=${2:-$root/build}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
ninja -C "$build" jellyrun-classicbot jellyrun-levelplay jellyrun-levelscreens assets

for size in 640x960 640x1280; do
    "$build/tools/classicbot/jellyrun-classicbot" --screens "$out/$size" --window "$size"
    "$build/tools/levelplay/jellyrun-levelplay" "$out/$size" --window "$size"
    for language in en zh; do
        "$build/tools/levelscreens/jellyrun-levelscreens" "$out/$size/$language" --window "$size" \
            --language "$language"
    done
done
echo "pictures in $out"
