#!/usr/bin/env bash
# Sends keys into real windows on a real X server: a window is found by its title pattern and
# the texts inside it (read through the accessibility tree), activated, and receives a typed
# string; the window records every key it gets and the test compares that with what was sent.
set -euo pipefail
build_dir="$1"
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: skipped"
    exit 77
fi
# The accessibility tree travels over a session bus; start one when the caller has none.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- bash "$0" "$@"
fi

target="$build_dir/tests/e2e/vn_e2e_target"
probe="$build_dir/tests/e2e/vn_e2e_send"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if "$probe" --caps 2>/dev/null | grep -q "caps lock on"; then xdotool key Caps_Lock || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0

# The accessibility registry, running before the targets start so that they join it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1

source "$(dirname "$0")/target_lib.sh"

targets=()

send() {
    local output
    if output=$("$probe" "$@"); then
        echo "$output" | sed 's/^/     /'
    else
        echo "FAIL sending $*:"
        echo "$output" | sed 's/^/     /'
        failures=$((failures + 1))
    fi
}

echo "== name, Tab, password, Enter into the window that shows 'Password:', not its twin"
start_target with "Vn Target" "Password:"
start_target twin "Vn Target"
send --contents "password:" "Vn Target" "bob[Tab]x1[Enter]"
expect with keys "bob<Tab>x1<Enter>"
expect with name "bob"
expect with password "x1"
expect twin keys ""
if "$probe" --contents "Captcha" "Vn Target" "nothing" >/dev/null; then
    echo "FAIL a window without the contents was accepted"
    failures=$((failures + 1))
else
    echo "ok   no window shows 'Captcha'"
fi
stop_targets

echo "== a monitored entry is typed when its window appears, and again after its interval"
"$probe" --monitor 7 2 "Monitored Target" "m[Enter]" > "$work/monitor.log" &
monitor_pid=$!
pids+=($monitor_pid)
sleep 1
start_target monitored "Monitored Target"
expect monitored keys "m<Enter>m<Enter>"
wait "$monitor_pid" || true
sed 's/^/     /' "$work/monitor.log"
stop_targets

secret='Ünï-é ß € ✓ P@ss#W0rd!{}~|"<>?'
echo "== shifted and non-US characters, direct path"
start_target direct "Direct Target"
send "direct t*" "bob[TAB]${secret}[ENTER]"
expect direct keys "bob<Tab>${secret}<Enter>"
expect direct password "$secret"
stop_targets

echo "== the same on the normal path, in groups"
start_target normal "Normal Target"
send --normal "*RMAL TARGET" "bob[TAB]${secret}[ENTER]"
expect normal keys "bob<Tab>${secret}<Enter>"
expect normal password "$secret"
stop_targets

echo "== Caps Lock on: the case is right and Caps Lock stays on"
start_target caps "Caps Target"
xdotool key Caps_Lock
send "Caps Target" "aB[TAB]cD é"
expect caps keys "aB<Tab>cD é"
if "$probe" --caps | grep -q "caps lock on"; then
    echo "ok   Caps Lock still on"
else
    echo "FAIL Caps Lock was left off"
    failures=$((failures + 1))
fi
xdotool key Caps_Lock
stop_targets

echo "== a minimised window is restored and receives the keys"
start_target minimised "Minimised Target"
xdotool search --name "^Minimised Target\$" windowminimize
sleep 0.3
send "Minimised Target" "back[ENTER]"
expect minimised keys "back<Enter>"
stop_targets

echo "== 2000 characters on the direct path arrive without loss"
# A push holds at most 255 characters: eight pushes of 250 back to back.
start_target speed "Speed Target"
chunk=""
alphabet='The quick brown fox, 0123456789! jumps @ #%^&*()_+=;:.<>/?- OVER the lazy dog'
while [ ${#chunk} -lt 250 ]; do chunk+="$alphabet"; done
chunk=${chunk:0:250}
send --repeat 8 "Speed Target" "$chunk"
expect speed keys "$chunk$chunk$chunk$chunk$chunk$chunk$chunk$chunk"
stop_targets

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "every check passed"
