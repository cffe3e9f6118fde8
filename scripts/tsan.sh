#!/usr/bin/env bash
# ThreadSanitizer over the code that runs on more than one thread: the HTTP client with its
# worker, the start-up's pictures decoded ahead on helpers, the engine handed between threads,
# the log written from many threads, the sound mixed on SDL's device thread (its disk driver), and
# jellyrun's start in a window (the game launched on a helper thread while the window opens, the
# sound opened on another), twice, so the second start decodes the first one's pictures ahead. Builds build-tsan; fails on any report.
#     scripts/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DJELLYRUN_TSAN=ON -DJELLYRUN_BENCH=OFF -DJELLYRUN_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan --target engine_tests game_tests jellyrun assets
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(pwd)/scripts/tsan.supp"

build-tsan/tests/engine_tests \
    --gtest_filter='HttpClientTest.*:TextureCacheTest.*:EngineThreadTest.*:LogTest.*:SdlAudioTest.*'
build-tsan/tests/game_tests --gtest_filter='AppDelegateTest.*'

data=$(mktemp -d /tmp/jellyrun-tsan-XXXXXX)
trap 'rm -rf "$data"' EXIT
for start in first second; do
    echo "jellyrun, $start start in a window"
    scripts/with-display.sh build-tsan/desktop/jellyrun --window 640x960 --data "$data" --exit-after-first-frame
done
echo "ThreadSanitizer: no report"
