#!/usr/bin/env bash
# Measures jellyrun-service on this machine: check-in and redemption with 64 concurrent clients on
# loopback (one database connection each), on SQLite and then on a scratch PostgreSQL server with
# durable commits, each run bounded to REQUESTS requests (default 200000) and 20 s:
#   scripts/bench-service.sh [REQUESTS]
set -euo pipefail
cd "$(dirname "$0")/.."
requests=${1:-200000}
if [ "${1:-}" != "--on-postgres" ]; then
    scripts/build.sh release
fi
source scripts/service-helpers.sh
trap stop_service EXIT

# Both loads on a service with the given store options.
measure() {
    start_service --rate-limit 0 --cap 1000000000 --connections 64 "$@"
    for mode in checkin redeem; do
        build/bench/service/jellyrun-service-load --port "$service_port" --mode "$mode" \
            --clients 64 --requests "$requests" --seconds 20
    done
    stop_service
}

if [ "${1:-}" = "--on-postgres" ]; then
    requests=$2
    measure --postgres "$JELLYRUN_TEST_POSTGRES"
    exit 0
fi
data=$(mktemp -d)
trap 'stop_service; rm -rf "$data"' EXIT
echo "SQLite:"
measure --data "$data"
echo "PostgreSQL (scratch server, fsync on):"
JELLYRUN_POSTGRES_FSYNC=on scripts/with-postgres.sh "$0" --on-postgres "$requests"
