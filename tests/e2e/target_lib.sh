# Shared by the end-to-end scripts: target windows that record every key they receive.
# The caller sets $target (the vn_e2e_target program), $work (a scratch folder) and the arrays
# pids and targets, and counts failures in $failures.

# start_recorder NAME TITLE COMMAND...: runs a recording window program and waits until its
# window titled TITLE is up and its record $work/NAME has begun.
start_recorder() {
    local name="$1" title="$2"
    shift 2
    rm -f "$work/$name"
    "$@" 2>/dev/null &
    pids+=($!)
    targets+=($!)
    # Shown means managed: the window manager has taken it on.
    for _ in $(seq 1 100); do
        [ -s "$work/$name" ] && xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 &&
            break
        sleep 0.1
    done
    sleep 0.3
}

# start_target NAME TITLE [PASSWORD-LABEL]: a target window recording into $work/NAME.
start_target() {
    local name="$1" title="$2"
    shift 2
    start_recorder "$name" "$title" "$target" "$title" "$work/$name" "$@"
}

# stop_targets: ends every target window started so far, and waits until the window manager
# has let their windows go: the next program often gets the same window ids, and a manager
# still holding an id would not take on the new window that has it.
stop_targets() {
    local pid windows=() window
    for pid in "${targets[@]}"; do
        windows+=($(xdotool search --pid "$pid" 2>/dev/null || true))
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${targets[@]}"; do wait "$pid" 2>/dev/null || true; done
    targets=()
    for _ in $(seq 1 50); do
        local managed
        managed=$(xprop -root _NET_CLIENT_LIST 2>/dev/null || true)
        local left=0
        for window in "${windows[@]}"; do
            grep -q "$(printf '0x%x' "$window")\b" <<<"$managed" && left=1
        done
        [ "$left" -eq 0 ] && break
        sleep 0.1
    done
}

# expect NAME FIELD VALUE: waits a while for the recorded field to read VALUE.
expect() {
    local name="$1" field="$2" want="$3" got=""
    for _ in $(seq 1 150); do
        got=$(grep "^$field:" "$work/$name" 2>/dev/null | head -1 | cut -d: -f2-)
        [ "$got" = "$want" ] && break
        sleep 0.1
    done
    if [ "$got" = "$want" ]; then
        echo "ok   $name $field"
    else
        echo "FAIL $name $field: wanted '$want', got '$got'"
        failures=$((failures + 1))
    fi
}
