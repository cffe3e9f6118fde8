#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and returns the command's status.
#
#   scripts/with-display.sh [--screen WxHxD] command [args...]
#
# The X server picks a free display number itself (-displayfd) and says which once it is ready,
# so any number of these can start at the same moment: `xvfb-run -a` looks for a free number
# without taking it, and two runs started together then pick the same one and one fails.
set -euo pipefail
screen=1280x1024x24
if [[ ${1:-} == --screen ]]; then
    screen=$2
    shift 2
fi
work=$(mktemp -d)
server=
cleanup() {
    if [[ -n $server ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [[ ! -s $work/display ]]; then
    echo "with-display.sh: the X server did not start" >&2
    cat "$work/server.log" >&2
    exit 1
fi
status=0
DISPLAY=:$(<"$work/display") "$@" || status=$?
exit "$status"
