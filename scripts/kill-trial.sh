#!/usr/bin/env bash
# The kill trial at full size: a saving run of the game ended by SIGKILL before each of its store
# writes and at random moments, every reopened store checked (docs/formats.md, "The kill trial").
#   scripts/kill-trial.sh [TRIALS, default 1000] [--stages N] [--seed S]
# Builds the release tree first. The test command runs a short version (12 trials, one stage).
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-1000}
shift || true
scripts/build.sh release >/dev/null
build/tools/killtrial/jellyrun-killtrial --trials "$trials" "$@"
