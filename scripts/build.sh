#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [release|sanitize] [TARGET...]
# (default release, every target).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
case "$flavour" in
    release) dir=build; options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG") ;;
    sanitize) dir=build-sanitize; options=(-DJELLYRUN_SANITIZE=ON -DJELLYRUN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
    *) echo "usage: $0 [release|sanitize] [TARGET...]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja -DJELLYRUN_WERROR=ON "${options[@]}" >/dev/null
cmake --build "$dir" ${1:+--target "$@"}
