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
    for _ in $(seq 1 100); do
        [ -s "$work/$name" ] && xdotool search --name "^${title}\$" >/dev/null 2>&1 && break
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

# stop_targets: ends every target window started so far.
stop_targets() {
    for pid in "${targets[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${targets[@]}"; do wait "$pid" 2>/dev/null || true; done
    targets=()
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
