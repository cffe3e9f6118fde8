#!/usr/bin/env bash
# Builds the release tree and plays the game in a window: scripts/play.sh [jellyrun flags...]
# The saved state lives in ~/.local/share/jellyrun unless --data says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release
exec build/desktop/jellyrun --window 1080x1920 --data "${XDG_DATA_HOME:-$HOME/.local/share}/jellyrun" "$@"
