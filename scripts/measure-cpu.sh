#!/usr/bin/env bash
# CPU use of `jellyrun` in a window: the share of one core it takes while it shows a screen.
#
#   scripts/measure-cpu.sh [SECONDS] [jellyrun flags...]
#
# Starts the program under a virtual display (scripts/with-display.sh) with --window 640x960 and a fresh data
# folder, lets it settle for a second so start-up is not counted, then reads its user + system
# time from /proc/<pid>/stat over SECONDS (default 10) and prints it as a percentage of a core,
# and how often its threads woke (context switches, from /proc/<pid>/task/*/status) per second.
# The display is 1920 x 1080, where the frame is shown unscaled (SCREEN=WxHxD picks another; on a
# smaller one the window is scaled down). The display server's own work is not counted. Examples:
#   scripts/measure-cpu.sh 10                     # the main menu, its stars moving
#   scripts/measure-cpu.sh 10 --gallery           # the gallery's first page, nothing moving
# JELLYRUN names the program (default build/desktop/jellyrun).
set -euo pipefail

# The part that runs inside the virtual display: start, settle, sample, stop.
if [[ ${1:-} == --inside-display ]]; then
    seconds=$2 program=$3 data=$4
    shift 4
    "$program" --window 640x960 --data "$data" "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "measure-cpu: $program stopped during start-up" >&2
        exit 1
    fi
    # utime and stime are fields 14 and 15, the 12th and 13th after the "pid (name) " prefix.
    ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }
    switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' /proc/"$pid"/task/*/status; }
    before=$(ticks) woken=$(switches)
    sleep "$seconds"
    after=$(ticks) woken=$(($(switches) - woken))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v w="$woken" \
        'BEGIN { printf "cpu: %.2f %% of a core over %d s, %.1f wake-ups a second\n", 100 * used / hz / s, s, w / s }'
    exit 0
fi

cd "$(dirname "$0")/.."
seconds=10
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
program=${JELLYRUN:-build/desktop/jellyrun}
if [[ ! -x $program ]]; then
    echo "measure-cpu: no program at $program (build first, or set JELLYRUN)" >&2
    exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
scripts/with-display.sh --screen "${SCREEN:-1920x1080x24}" "$PWD/scripts/measure-cpu.sh" --inside-display \
    "$seconds" "$program" "$data" "$@"
