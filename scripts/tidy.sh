#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every source file of the game, the engine, the
# harness, the desktop program, the Java side and the tools in a build tree's compile database;
# prints each finding once and fails on any.
#     scripts/tidy.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$(pwd)/(Classes|engine|harness|desktop|jni|tools)/" \
    >"$log" 2>&1 || status=$?
# The findings without the tool's progress lines and colours, each place once.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (error|warning): ' | sort -u || true)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    echo "${findings:-$(cat "$log")}"
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: clean"
