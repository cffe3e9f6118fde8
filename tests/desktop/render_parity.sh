#!/usr/bin/env bash
# Draws every picture of scripts/render-screens.sh with both renderers on a virtual X display
# (Mesa's GL ES 2.0) and fails when one pair differs by more than the parity tolerance
# (harness/RenderParity.h) or a picture went unchecked.
# usage: render_parity.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan-window.supp"
trap 'rm -rf "$work"' EXIT

if ! JELLYRUN_RENDER_PARITY=1 "$(dirname "$0")/../../scripts/with-display.sh" \
    "$source_dir/scripts/render-screens.sh" "$work/screens" "$build" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "the renderers disagree, or a picture could not be drawn" >&2
    exit 1
fi
grep "render parity:" "$work/log"
pictures=$(find "$work/screens" -name '*.png' ! -name '*-gpu.png' | wc -l)
compared=$(grep -c "render parity: .*: largest difference" "$work/log")
if [ "$pictures" -eq 0 ] || [ "$pictures" -ne "$compared" ]; then
    echo "$pictures pictures drawn, $compared compared" >&2
    exit 1
fi
echo "both renderers agree on all $pictures pictures"
