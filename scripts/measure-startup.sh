#!/usr/bin/env bash
# Start-up of `jellyrun` in a window: milliseconds from launching the process to its first
# presented frame, and its peak memory, each as the median, fastest and slowest of RUNS.
#
#   scripts/measure-startup.sh [RUNS] [jellyrun flags...]
#
# Runs under a virtual display (scripts/with-display.sh, 1920 x 1080; SCREEN=WxHxD picks another) with a fresh
# data folder; one start before the counted ones writes the start-up picture list, so the runs are
# starts like every start after the first. The frame is the default 1080 x 1920 unless the flags
# give --window. The clock starts in this script just before the program is launched, so loading
# its libraries counts; the program reports the wall time at which its first frame was shown.
# Peak memory is the largest resident size of each run (/usr/bin/time).
# JELLYRUN names the program (default build/desktop/jellyrun). BASELINE names a second one (a
# build of another commit) that runs in turn with it, A B A B ..., each with its own data folder,
# so a load that drifts on a shared machine weighs on both alike; the load is printed too.
set -euo pipefail

# The part that runs inside the virtual display.
if [[ ${1:-} == --inside-display ]]; then
    runs=$2
    shift 2
    programs=() folders=()
    while [[ $1 != -- ]]; do
        programs+=("$1") folders+=("$(mktemp -d)")
        shift
    done
    shift
    trap 'for f in "${folders[@]}"; do rm -rf "$f" "$f.peak" "$f.times"; done' EXIT
    # One start: "<milliseconds to the first frame> <peak kilobytes>".
    start_once() {
        local start line
        start=$(date +%s%N)
        line=$(/usr/bin/time -f "%M" -o "$2.peak" "$1" --exit-after-first-frame --data "$2" \
            "${@:3}" 2>/dev/null | grep "first frame")
        awk -v line="$line" -v start="$start" -v peak="$(cat "$2.peak")" 'BEGIN {
            shown = line; sub(/.* at /, "", shown); sub(/ ms.*/, "", shown)
            printf "%.1f %d\n", shown - start / 1e6, peak }'
    }
    for i in "${!programs[@]}"; do
        start_once "${programs[$i]}" "${folders[$i]}" "$@" >/dev/null
    done
    for _ in $(seq "$runs"); do
        for i in "${!programs[@]}"; do
            start_once "${programs[$i]}" "${folders[$i]}" "$@" >>"${folders[$i]}.times"
        done
    done
    echo "load: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes) on $(nproc) cores"
    for i in "${!programs[@]}"; do
        echo "${programs[$i]}:"
        sort -n "${folders[$i]}.times" | awk '{ t[NR] = $1 } END {
            printf "  first frame: median %s ms of %d runs (fastest %s, slowest %s)\n",
                t[int((NR + 1) / 2)], NR, t[1], t[NR] }'
        sort -n -k2 "${folders[$i]}.times" | awk '{ m[NR] = $2 / 1024 } END {
            printf "  peak memory: median %.1f MB (least %.1f, most %.1f)\n",
                m[int((NR + 1) / 2)], m[1], m[NR] }'
    done
    exit 0
fi

cd "$(dirname "$0")/.."
runs=20
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    runs=$1
    shift
fi
programs=("${JELLYRUN:-build/desktop/jellyrun}")
if [[ -n ${BASELINE:-} ]]; then
    programs+=("$BASELINE")
fi
for program in "${programs[@]}"; do
    if [[ ! -x $program ]]; then
        echo "measure-startup: no program at $program (build first, or set JELLYRUN)" >&2
        exit 1
    fi
done
scripts/with-display.sh --screen "${SCREEN:-1920x1080x24}" "$PWD/scripts/measure-startup.sh" \
    --inside-display "$runs" "${programs[@]}" -- "$@"
