#!/usr/bin/env bash
# Writes the level balance report: the balancing bot plays each of the 200 shipped levels 100
# times with each of its players and writes docs/levels.md and its picture docs/levels.png.
#
# usage: scripts/level-report.sh [BUILD_DIR] [-- more jellyrun-levelbot options]
#   BUILD_DIR  a configured build tree (default: build/); the bot and the assets are built in it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$(realpath -m "$1")
    shift
fi
[ "${1:-}" = "--" ] && shift

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$build" jellyrun-levelbot assets
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/tools/levelbot/jellyrun-levelbot" --plays 100 --seed 1 \
    --report "$root/docs/levels.md" --picture "$root/docs/levels.png" "$@"
