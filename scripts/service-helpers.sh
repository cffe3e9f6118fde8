# Sourced by the scripts that run jellyrun-service beside something else.

# start_service ARGS...: starts build/service/jellyrun-service on 127.0.0.1 and a free port with
# ARGS (its store and options) and waits until it listens; sets service_pid and service_port.
start_service() {
    local said
    said=$(mktemp)
    build/service/jellyrun-service --listen 127.0.0.1:0 "$@" >"$said" &
    service_pid=$!
    service_port=""
    for _ in $(seq 100); do
        service_port=$(sed -n 's/^listening on 127.0.0.1://p' "$said")
        if [ -n "$service_port" ] || ! kill -0 "$service_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    rm -f "$said"
    if [ -z "$service_port" ]; then
        echo "jellyrun-service did not start" >&2
        return 1
    fi
}

# stop_service: stops the service start_service started, if it still runs.
stop_service() {
    if [ -n "${service_pid:-}" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        service_pid=""
    fi
}
