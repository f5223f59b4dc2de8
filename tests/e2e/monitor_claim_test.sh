#!/usr/bin/env bash
# Two window monitors on one data folder watch the same entry for one window, as two vaults
# with the same password list open do: the entry is typed once, also after the monitor that
# typed it ends or is killed and the other one takes over. A control run without the claims
# shows that the target would reveal a second typing.
#
# VN_E2E_WITHOUT_CLAIMS=1 runs every check without the claims (they must then fail).
set -euo pipefail
build_dir="$1"
e2e_stop_signal=KILL
source "$(dirname "$0")/e2e_lib.sh"
probe="$build_dir/tests/e2e/vn_e2e_send"
source "$(dirname "$0")/target_lib.sh"

# The claims live in the session's runtime folder: a private one for this test.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/data"
claims=(--claims "$work/data")
if [ "${VN_E2E_WITHOUT_CLAIMS:-0}" = 1 ]; then
    claims=()
fi

# start_monitor NAME SECONDS INTERVAL TITLE PUSH [claims...]: a monitor in the background,
# its pid in $monitor_pid and its log in $work/NAME.log.
start_monitor() {
    local name="$1" seconds="$2" interval="$3" title="$4" push="$5"
    shift 5
    "$probe" "$@" --monitor "$seconds" "$interval" "$title" "$push" >"$work/$name.log" 2>&1 &
    monitor_pid=$!
    pids+=($monitor_pid)
}

# keys_now NAME: what the target has recorded so far.
keys_now() {
    grep "^keys:" "$work/$1" 2>/dev/null | head -1 | cut -d: -f2-
}

# still NAME VALUE WHAT: the target's keys read VALUE right now.
still() {
    local got
    got=$(keys_now "$1")
    if [ "$got" = "$2" ]; then
        echo "ok   $3"
    else
        echo "FAIL $3: wanted '$2', got '$got'"
        failures=$((failures + 1))
    fi
}

sends_in() {
    grep -c "^monitor sent ok" "$work/$1.log" || true
}

echo "== both monitors running: the entry is typed once; the first one ends, the other does not retype it"
start_monitor first 5 0 "Claim Once" "once[Enter]" "${claims[@]}"
first_pid=$monitor_pid
sleep 0.5 # the first one takes the claim
start_monitor second 10 0 "Claim Once" "once[Enter]" "${claims[@]}"
second_pid=$monitor_pid
sleep 0.5
start_target once "Claim Once"
expect once keys "once<Enter>"
sleep 1.5
still once "once<Enter>" "typed once while both watch"
wait "$first_pid" || true
sleep 2.5 # the second one has taken the claim over by now
still once "once<Enter>" "not typed again after the first monitor ended"
wait "$second_pid" || true
echo "     first: $(sends_in first) send(s), second: $(sends_in second) send(s)"
sed 's/^/     /' "$work/first.log" "$work/second.log" | grep -v "^ *monitor sent ok" || true
stop_targets

echo "== the holder is killed: the other one keeps the re-armed time and types once it is due"
start_monitor holder 30 3 "Claim Again" "again[Enter]" "${claims[@]}"
holder_pid=$monitor_pid
sleep 0.5
start_monitor heir 30 3 "Claim Again" "again[Enter]" "${claims[@]}"
heir_pid=$monitor_pid
sleep 0.5
start_target again "Claim Again"
expect again keys "again<Enter>"
kill -9 "$holder_pid"
wait "$holder_pid" 2>/dev/null || true
sleep 1.5
still again "again<Enter>" "not typed again before the interval has passed"
expect again keys "again<Enter>again<Enter>"
sleep 1
still again "again<Enter>again<Enter>" "typed once when due"
if [ "$(sends_in heir)" = 1 ]; then
    echo "ok   the other monitor typed it after taking over"
else
    echo "FAIL the other monitor made $(sends_in heir) send(s), wanted 1"
    failures=$((failures + 1))
fi
kill -9 "$heir_pid" 2>/dev/null || true
wait "$heir_pid" 2>/dev/null || true
stop_targets

if [ "${#claims[@]}" -ne 0 ]; then
    echo "== control: without the claims the same two monitors both type the entry"
    start_monitor loose-a 4 0 "Claim Control" "twice[Enter]"
    loose_a=$monitor_pid
    start_monitor loose-b 4 0 "Claim Control" "twice[Enter]"
    loose_b=$monitor_pid
    sleep 0.5
    start_target control "Claim Control"
    wait "$loose_a" "$loose_b" || true
    got=$(keys_now control)
    if [ "$got" != "twice<Enter>" ] && [ "$(sends_in loose-a)$(sends_in loose-b)" = 11 ]; then
        echo "ok   typed by both: '$got'"
    else
        echo "FAIL the control run did not type twice: '$got'"
        failures=$((failures + 1))
    fi
    stop_targets
fi

finish
