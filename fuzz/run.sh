#!/usr/bin/env bash
# Builds the libFuzzer targets and runs them all at once, one core each:
#   fuzz/run.sh [seconds per target, default 600] [target ...]
# Corpora grow in build-fuzz/corpus/<target>, seeded from the test fixtures; crashes land in
# build-fuzz/artifacts/<target>/, and each run's log in build-fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_tmx fuzz_scenefile fuzz_plist fuzz_spritesheet fuzz_bmfont fuzz_charmap
             fuzz_particles fuzz_leveltable fuzz_levelmap fuzz_servicereply)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DJELLYRUN_FUZZ=ON -DJELLYRUN_TESTS=OFF \
    -DJELLYRUN_BENCH=OFF >/dev/null
ninja -C build-fuzz "${targets[@]}"

fixtures=tests/fixtures
seeds() {
    case "$1" in
        fuzz_tmx) echo "$fixtures/tilemap/encodings $fixtures/tilemap/level $fixtures/tilemap/draw $fixtures/malformed/tmx" ;;
        fuzz_scenefile) echo "$fixtures/scenefile/ccb $fixtures/scenefile/ccb/errors $fixtures/malformed/scenefile" ;;
        fuzz_plist) echo "$fixtures/malformed/plist $fixtures/malformed/particles $fixtures/malformed/spritesheet" ;;
        fuzz_spritesheet) echo "$fixtures/malformed/spritesheet" ;;
        fuzz_bmfont) echo "$fixtures/malformed/bmfont" ;;
        fuzz_particles) echo "$fixtures/malformed/particles" ;;
        fuzz_charmap) echo "" ;;
        fuzz_leveltable) echo "$fixtures/leveltable/share $fixtures/leveltable-broken/share" ;;
        fuzz_levelmap) echo "Resources/share/map" ;;
        fuzz_servicereply) echo "" ;;
    esac
}

mkdir -p build-fuzz/logs
for target in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$target
    artifacts=build-fuzz/artifacts/$target/
    mkdir -p "$corpus" "$artifacts"
    if [ "$target" = fuzz_charmap ] && [ -z "$(ls -A "$corpus")" ]; then
        printf '\004\006\0600123456789' >"$corpus/seed"
    fi
    if [ "$target" = fuzz_servicereply ] && [ -z "$(ls -A "$corpus")" ]; then
        printf '1700000000' >"$corpus/time"
        printf '5' >"$corpus/payment"
        printf 'K7M2QX9P' >"$corpus/code"
    fi
    # shellcheck disable=SC2046
    build-fuzz/fuzz/$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$corpus" $(seeds "$target") >"build-fuzz/logs/$target.log" 2>&1 &
done
status=0
wait || status=$?
for target in "${targets[@]}"; do
    echo "== $target: $(grep -E '^#[0-9]+.*DONE' "build-fuzz/logs/$target.log" | tail -1)"
    ls "build-fuzz/artifacts/$target/" 2>/dev/null | sed 's/^/   finding: /'
done
exit "$status"
