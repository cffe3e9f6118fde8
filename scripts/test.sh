#!/usr/bin/env bash
# Builds and runs every test suite, plainly and under AddressSanitizer + UBSan, and checks the
# formatting, the include rules and clang-tidy's checks.
set -euo pipefail
cd "$(dirname "$0")/.."
# A machine shared with other builds says how many at once through the build's own setting.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

scripts/check-format.sh
scripts/check-includes.py
for flavour in release sanitize; do
    scripts/build.sh "$flavour"
done
scripts/tidy.sh build
# The web service's PostgreSQL cases run against a scratch server that lives for each ctest run.
scripts/with-postgres.sh ctest --test-dir build --output-on-failure -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    scripts/with-postgres.sh ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
