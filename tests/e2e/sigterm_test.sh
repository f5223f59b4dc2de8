#!/usr/bin/env bash
# The end of the session while a message box is open over the password form: the program
# closes the box and the form with their harmless answers, then its windows in order, and ends
# with code 0. The data folder is intact: started again, the vault still sends the entry saved
# before, and neither the half-typed entry nor an empty record made it into the list.
set -euo pipefail
build_dir="$1"
e2e_stop_signal=KILL
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/target_lib.sh"

# wait_for_window TITLE: true once a visible window has exactly this title.
wait_for_window() {
    for _ in $(seq 1 150); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL no window titled '$1' appeared (screen in e2e-sigterm-failure.png)"
    import -window root "$build_dir/e2e-sigterm-failure.png" || true
    return 1
}

start_vault() {
    : >"$work/varnolt.err"
    "$build_dir/vault/varnolt" "Data=$work/data" 2>>"$work/varnolt.err" &
    vault_pid=$!
    pids+=($vault_pid)
    wait_for_window "Varnolt"
    sleep 1
    timeout 3 xdotool windowactivate --sync "$(xdotool search --name '^Varnolt$' | head -1)" \
        2>/dev/null || true
    sleep 0.5
    # The only user has no password: the list opens without asking.
    xdotool key ctrl+p
    sleep 2
}

# fill_form SERVICE NAME PASSWORD [TITLE]: types into the open "Add" form.
fill_form() {
    xdotool type --delay 20 "$1"
    xdotool key alt+n
    xdotool type --delay 20 "$2"
    xdotool key alt+p
    xdotool type --delay 20 "$3"
    xdotool key alt+c
    xdotool type --delay 20 "$3"
    if [ -n "${4:-}" ]; then
        xdotool key ctrl+Next ctrl+Next ctrl+Next
        sleep 0.2
        xdotool key alt+l
        xdotool type --delay 20 "$4"
    fi
}

# ends_cleanly PID: SIGTERM, then the exit code must be 0 and nothing may have aborted.
ends_cleanly() {
    kill -TERM "$1"
    local code=0
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        echo "FAIL varnolt still runs 10 s after SIGTERM"
        import -window root "$build_dir/e2e-sigterm-failure.png" || true
        failures=$((failures + 1))
        return
    fi
    wait "$1" || code=$?
    if [ "$code" -eq 0 ] && ! grep -qiE "double free|corruption|abort" "$work/varnolt.err"; then
        echo "ok   varnolt ended with code 0"
    else
        echo "FAIL varnolt ended with code $code"
        sed 's/^/     /' "$work/varnolt.err"
        failures=$((failures + 1))
    fi
}

echo "== an entry is saved, then the session ends with a question open over the Add form"
start_vault
xdotool key alt+a
wait_for_window "Add Password Information"
sleep 0.3
fill_form "Keep" "kim" "pw-k" "E2E Keep Login"
xdotool key alt+o
sleep 1
xdotool key alt+a
wait_for_window "Add Password Information"
sleep 0.3
# A name without a service: OK answers with an error box over the form.
xdotool key alt+n
xdotool type --delay 20 "dora"
xdotool key alt+o
wait_for_window "Error"
sleep 0.3
import -window root "$build_dir/e2e-sigterm-question.png" || true
ends_cleanly "$vault_pid"

echo "== started again, the saved entry is the first one and is still sent whole"
start_target keep "E2E Keep Login"
start_vault
# From the list, Tab reaches "Start URL", then "Send": the first row is sent.
xdotool key Tab Tab space
expect keep keys "kim<Tab>pw-k<Enter>"
ends_cleanly "$vault_pid"

finish
