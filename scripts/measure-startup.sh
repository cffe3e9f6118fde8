#!/usr/bin/env bash
# Start-up of `jellyrun` in a window: milliseconds from launching the process to its first
# presented frame (median, fastest and slowest of RUNS), then its peak memory.
#
#   scripts/measure-startup.sh [RUNS] [jellyrun flags...]
#
# Runs under a virtual display (xvfb-run, 1920 x 1080; SCREEN=WxHxD picks another) with a fresh
# data folder, so the first run starts from an empty store like a new install and the later
# ones like every other start. The frame is the default 1080 x 1920 unless the flags give
# --window. The clock starts in this script just before the program is launched, so loading its
# libraries counts; the program reports the wall time at which its first frame was shown.
# JELLYRUN names the program (default build/desktop/jellyrun).
set -euo pipefail

# The part that runs inside the virtual display.
if [[ ${1:-} == --inside-display ]]; then
    runs=$2 program=$3 data=$4
    shift 4
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        line=$("$program" --exit-after-first-frame --data "$data" "$@" 2>/dev/null |
            grep "first frame")
        shown=${line##*at }
        shown=${shown%% ms*}
        awk -v shown="$shown" -v start="$start" 'BEGIN { printf "%.1f\n", shown - start / 1e6 }'
    done | sort -n | awk '{ t[NR] = $1 } END {
        printf "first frame: median %s ms of %d runs (fastest %s, slowest %s)\n",
            t[int((NR + 1) / 2)], NR, t[1], t[NR] }'
    /usr/bin/time -v "$program" --exit-after-first-frame --data "$data" "$@" 2>&1 >/dev/null |
        awk '/Maximum resident/ { printf "peak memory: %.1f MB\n", $6 / 1024 }'
    exit 0
fi

cd "$(dirname "$0")/.."
runs=20
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    runs=$1
    shift
fi
program=${JELLYRUN:-build/desktop/jellyrun}
if [[ ! -x $program ]]; then
    echo "measure-startup: no program at $program (build first, or set JELLYRUN)" >&2
    exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 ${SCREEN:-1920x1080x24}" "$PWD/scripts/measure-startup.sh" \
    --inside-display "$runs" "$program" "$data" "$@"
