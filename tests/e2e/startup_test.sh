#!/usr/bin/env bash
# Both programs start on a fresh data folder and show their main window on a real X server.
# A screenshot of each is kept in the build folder (e2e-*.png) for a person to look at.
set -euo pipefail
build_dir="$1"
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: skipped"
    exit 77
fi
data=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$data"
}
trap cleanup EXIT

wait_for_window() {
    local title="$1"
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$title' appeared"
    return 1
}

start_and_check() {
    local program="$1" title="$2" shot="$3"
    shift 3
    "$program" "$@" &
    pids+=($!)
    wait_for_window "$title"
    sleep 0.5
    import -window root "$build_dir/$shot" || true
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
}

folder="$data/new folder"
start_and_check "$build_dir/vault/varnolt" "Varnolt" e2e-varnolt.png "Data=$folder"
# The data folder named on the command line is created and made current.
[ -d "$folder" ] || { echo "data folder was not created"; exit 1; }
start_and_check "$build_dir/monitor/vnmon" "Varnolt Monitor" e2e-vnmon.png
echo "both programs showed their windows"
