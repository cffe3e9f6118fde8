#!/usr/bin/env bash
# Runs a command beside a scratch PostgreSQL server: scripts/with-postgres.sh COMMAND [ARGS...]
# The server is Debian's postgresql package, in a temporary folder, on 127.0.0.1 and a free port,
# trusting the user "jellyrun" from there only; it is stopped and removed when the command ends.
# The command finds it in JELLYRUN_TEST_POSTGRES, a libpq connection string to its "postgres" database.
# JELLYRUN_POSTGRES_FSYNC=on makes commits durable (for benchmarks); tests run without fsync.
set -euo pipefail
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ ! -x "$bindir/initdb" ]; then
    echo "with-postgres: no PostgreSQL server found; run scripts/setup.sh" >&2
    exit 1
fi
scratch=$(mktemp -d /tmp/jellyrun-postgres.XXXXXX)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    # initdb and postgres refuse to run as root: the server runs as the package's own user.
    chown postgres: "$scratch"
    as_owner=(runuser -u postgres --)
fi
stop_server() {
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$scratch/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap stop_server EXIT

if ! "${as_owner[@]}" "$bindir/initdb" -D "$scratch/data" -U jellyrun --auth=trust -E UTF8 \
    >"$scratch/initdb.log" 2>&1; then
    cat "$scratch/initdb.log" >&2
    exit 1
fi
port=""
for _ in 1 2 3 4 5 6 7 8; do
    candidate=$((20000 + RANDOM % 40000))
    if "${as_owner[@]}" "$bindir/pg_ctl" -D "$scratch/data" -l "$scratch/server.log" -w -t 60 \
        -o "-h 127.0.0.1 -p $candidate -k $scratch -c max_connections=500 \
            -c fsync=${JELLYRUN_POSTGRES_FSYNC:-off}" start >/dev/null; then
        port=$candidate
        break
    fi
done
if [ -z "$port" ]; then
    echo "with-postgres: the server did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
fi
export JELLYRUN_TEST_POSTGRES="host=127.0.0.1 port=$port user=jellyrun dbname=postgres"
"$@"
