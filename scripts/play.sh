#!/usr/bin/env bash
# Builds what playing needs (the game, its assets and its web service; no tests or benchmarks) in
# the release tree and plays the game in a window: scripts/play.sh [jellyrun flags...]
# The saved state lives in ~/.local/share/jellyrun unless --data says otherwise. The game's web
# service (check-in, invitation codes) runs beside it on 127.0.0.1, its data in service/ there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release jellyrun assets jellyrun-service
data="${XDG_DATA_HOME:-$HOME/.local/share}/jellyrun"
source scripts/service-helpers.sh
trap stop_service EXIT
start_service --data "$data/service"
build/desktop/jellyrun --window 1080x1920 --data "$data" --service "http://127.0.0.1:$service_port/" "$@"
