#!/usr/bin/env bash
# Start-up of the desktop program: milliseconds from launching `jellyrun` to its first presented
# frame (median of N runs), then its peak memory. Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/startup.sh build/desktop/jellyrun 20
set -euo pipefail
program=${1:-build/desktop/jellyrun}
runs=${2:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    line=$("$program" --window 1080x1920 --exit-after-first-frame --data "$data" 2>/dev/null |
        grep "first frame")
    shown=${line##*at }
    shown=${shown%% ms*}
    awk -v shown="$shown" -v start="$start" 'BEGIN { printf "%.1f\n", shown - start / 1e6 }'
done | sort -n | awk '{ t[NR] = $1 } END { print "first frame, median of " NR ": " t[int((NR + 1) / 2)] " ms" }'
/usr/bin/time -v "$program" --window 1080x1920 --exit-after-first-frame --data "$data" 2>&1 |
    awk '/Maximum resident/ { print "peak memory: " $6 / 1024 " MB" }'
