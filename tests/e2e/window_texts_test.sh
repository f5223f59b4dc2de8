#!/usr/bin/env bash
# Contents checks against a GTK 3 window and a Qt window with the accessibility bus in use, in
# both stacking orders, while GTK programs start and windows are activated: the program that
# checks keeps answering its event loop, reads both windows' texts (never a password field), and
# never hangs. Then a send that must stop because its window was renamed or closed and replaced
# by a new one with the same title.
set -euo pipefail
build_dir="$1"
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: skipped"
    exit 77
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- bash "$0" "$@"
fi
# GTK's Python bindings come from the system packages (python3-gi, gir1.2-gtk-3.0).
python=/usr/bin/python3
if ! "$python" -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null; then
    echo "FAIL python3-gi with GTK 3 is missing (scripts/install-deps.sh installs it)"
    exit 1
fi

here=$(dirname "$0")
target="$build_dir/tests/e2e/vn_e2e_target"
probe="$build_dir/tests/e2e/vn_e2e_send"
gtk_target="$here/gtk_target.py"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# GTK joins the accessibility bus unless told not to.
unset NO_AT_BRIDGE GTK_MODULES
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1

source "$here/target_lib.sh"
targets=()

# start_gtk NAME TITLE LABEL SECRET: a GTK window whose password field holds SECRET.
start_gtk() {
    start_recorder "$1" "$2" "$python" "$gtk_target" "$2" "$work/$1" "$3" "$4"
}

activate() {
    xdotool search --name "^$1\$" windowactivate --sync >/dev/null 2>&1 || true
}

# probe_once ARGS...: the probe must finish on its own, well within the time limit.
probe_once() {
    local status=0
    timeout 20 "$probe" "$@" >"$work/out" 2>&1 || status=$?
    if [ "$status" -eq 124 ]; then
        fail "the probe hung: $*"
    fi
    return "$status"
}

echo "== the GTK window's texts come from the accessibility bus, its password never"
start_gtk gtk "Vn Gtk Login" "Gtk says hello" "gtk-hunter2"
probe_once --texts "Vn Gtk Login" || true
sed 's/^/     /' "$work/out"
grep -qx "Gtk says hello" "$work/out" && echo "ok   GTK label read" || fail "GTK label not read"
grep -q "gtk-hunter2" "$work/out" && fail "GTK password field read" || echo "ok   GTK password not read"
stop_targets

for order in gtk-on-top qt-on-top; do
    echo "== contents checks stay answered while GTK programs start ($order)"
    start_target qt "Vn Qt Login" "Qt password label"
    start_gtk gtk "Vn Gtk Login" "Gtk says hello" "gtk-hunter2"
    if [ "$order" = qt-on-top ]; then activate "Vn Qt Login"; else activate "Vn Gtk Login"; fi
    status=0
    timeout 30 "$probe" --responsive 9 "Vn Gtk Login" "Vn Qt Login" "Vn Gtk Late" \
        >"$work/responsive" 2>&1 &
    checker=$!
    sleep 2.5
    # A GTK program that starts and windows that are activated after the checks began.
    start_gtk late "Vn Gtk Late" "Late arrival" "late-secret"
    activate "Vn Qt Login"
    activate "Vn Gtk Login"
    activate "Vn Gtk Late"
    wait "$checker" || status=$?
    sed 's/^/     /' "$work/responsive"
    if [ "$status" -ne 0 ]; then
        fail "$order: the checking program hung or failed (status $status)"
    else
        grep -q "^read Vn Gtk Login: .*Gtk says hello" "$work/responsive" &&
            echo "ok   $order: GTK window read" || fail "$order: GTK window not read"
        grep -q "^read Vn Qt Login: .*Qt password label" "$work/responsive" &&
            echo "ok   $order: Qt window read" || fail "$order: Qt window not read"
        grep -q "^read Vn Gtk Late: .*Late arrival" "$work/responsive" &&
            echo "ok   $order: the late GTK window read" || fail "$order: late GTK window not read"
        if grep -q "hunter2\|late-secret" "$work/responsive"; then
            fail "$order: a password field was read"
        fi
        gap=$(sed -n 's/^longest gap \([0-9]*\) ms$/\1/p' "$work/responsive")
        # A contents check may hold the loop for its time limit; a frozen loop holds it for good.
        if [ -n "$gap" ] && [ "$gap" -lt 3000 ]; then
            echo "ok   $order: the event loop kept answering (longest gap $gap ms)"
        else
            fail "$order: the event loop stopped answering (longest gap '${gap}' ms)"
        fi
    fi
    stop_targets
done

echo "== a send stops when its window is renamed during a wait"
start_target renamed "Vn Rename Target"
timeout 20 "$probe" --normal "Vn Rename Target" "bob[WAIT=300]secret" >"$work/rename" 2>&1 &
sender=$!
sleep 1.2
for window in $(xdotool search --name "^Vn Rename Target\$"); do
    xprop -id "$window" -f _NET_WM_NAME 8u -set _NET_WM_NAME "Something Else"
    xprop -id "$window" -set WM_NAME "Something Else"
done
status=0
wait "$sender" || status=$?
sed 's/^/     /' "$work/rename"
[ "$status" -eq 1 ] && grep -q "lost the keyboard focus" "$work/rename" &&
    echo "ok   the send stopped" || fail "the send did not stop (status $status)"
expect renamed keys "bob"
stop_targets

echo "== a send stops when its window closes and a new one with its title appears"
start_target first "Vn Reopened Target"
timeout 20 "$probe" --normal "Vn Reopened Target" "bob[WAIT=300]secret" >"$work/reopen" 2>&1 &
sender=$!
sleep 1.2
stop_targets
start_target second "Vn Reopened Target"
activate "Vn Reopened Target"
status=0
wait "$sender" || status=$?
sed 's/^/     /' "$work/reopen"
[ "$status" -eq 1 ] && grep -q "lost the keyboard focus" "$work/reopen" &&
    echo "ok   the send stopped" || fail "the send did not stop (status $status)"
expect first keys "bob"
expect second keys ""
stop_targets

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "every check passed"
