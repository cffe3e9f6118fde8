#!/usr/bin/env bash
# Soaks the level bot under AddressSanitizer and LeakSanitizer: one process plays level after
# level (LEVELS, default all 200; both players; new plays each round) for SECONDS, while its
# resident memory is read every INTERVAL seconds. Prints the resident and peak memory once a
# tenth of the time has passed (the first levels loaded, the sanitizer's quarantine filled) and
# at the end, and the heap in use (the allocator's count of live bytes) at the start of a round
# a tenth of the way in and of the last. Fails on a sanitizer report or a bot failure; a soak
# of ten minutes or more also fails when the heap in use grew by more than GROWTH_LIMIT percent
# (default 5) between those two rounds. Resident memory also holds what the sanitizer keeps of
# freed memory (its quarantine, its record of allocation stacks), so it is shown, not judged.
# A first round of every level is played whatever SECONDS says.
#
#   scripts/soak-levelbot.sh [SECONDS] [BUILD]     (default 1800 s, build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
build=$(cd "${2:-build-sanitize}" && pwd)
interval=${INTERVAL:-$(( seconds >= 600 ? 30 : 2 ))}
growth_limit=${GROWTH_LIMIT:-5}
bot=$build/tools/levelbot/jellyrun-levelbot
[[ -x $bot ]] || { echo "no $bot: build it first (scripts/build.sh sanitize)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bot" --jobs 1 --resources "$build/Resources" --levels "${LEVELS:-1-200}" --plays 1 --loop-seconds "$seconds" \
    --report "$work/report.md" >"$work/out" 2>"$work/errors" &
pid=$!
# Resident and peak memory in kB, "rss peak".
memory() { awk '/^VmRSS/ { r = $2 } /^VmHWM/ { p = $2 } END { if (r) print r, p }' \
    "/proc/$pid/status" 2>/dev/null || true; }
warm_up=$(( seconds / 10 > interval ? seconds / 10 : interval ))
sleep "$warm_up"
first=$(memory)
last=$first
started=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
    now=$(memory)
    [[ -n $now ]] && last=$now
    sleep "$interval"
done
status=0
wait "$pid" || status=$?
elapsed=$(( $(date +%s) - started + warm_up ))
if [[ $status -ne 0 ]] || grep -q "ERROR: \(Address\|Leak\)Sanitizer\|runtime error" "$work/errors"; then
    echo "the bot failed (status $status) after $elapsed s:" >&2
    tail -50 "$work/errors" >&2
    exit 1
fi
read -r first_rss first_peak <<<"${first:-0 0}"
read -r last_rss last_peak <<<"${last:-0 0}"
awk -v s="$elapsed" -v w="$warm_up" -v a="$first_rss" -v b="$first_peak" -v c="$last_rss" \
    -v d="$last_peak" 'BEGIN { printf "soak: %d s; after %d s resident %.1f MB (peak %.1f MB); " \
    "at the end resident %.1f MB (peak %.1f MB)\n", s, w, a / 1024, b / 1024, c / 1024, d / 1024 }'
grep "plays in" "$work/out" || true
# "jellyrun-levelbot: round N begins, heap in use K kB". The first rounds still fill caches that
# earlier plays left cold, so the heap is measured from the round a tenth of the way in (the
# third at the earliest).
heap=$(awk '/round [0-9]+ begins, heap in use/ { heap[$3] = $(NF - 1); last = $3 }
    END { if (last) { from = int(last / 10); if (from < 3) from = 3; if (from > last) from = last
    print heap[from], from, heap[last], last } }' "$work/errors")
if [[ -z $heap ]]; then
    echo "heap in use: one round only, nothing to compare"
    exit 0
fi
read -r first_heap first_round last_heap last_round <<<"$heap"
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "heap in use: $(mb "$first_heap") MB at the start of round $first_round," \
    "$(mb "$last_heap") MB at the start of round $last_round"
if (( seconds >= 600 && last_heap * 100 > first_heap * (100 + growth_limit) )); then
    echo "the heap in use grew by more than $growth_limit %" >&2
    exit 1
fi
