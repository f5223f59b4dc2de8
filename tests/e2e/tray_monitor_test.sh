#!/usr/bin/env bash
# The tray monitor on a real X server with a real notification area (trayer, an XEmbed tray):
# it refuses a folder the vault has not set up, starts behind its tray icon without a window,
# types a monitored entry made in the vault into a window that appears, once, also while the
# vault watches the same entry; the tray icon's menu and double-click work. Screenshots of the
# window, the tray menu and the options window are kept in the build folder (e2e-vnmon*.png).
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
vnmon="$build_dir/monitor/vnmon"
source "$(dirname "$0")/target_lib.sh"
source "$(dirname "$0")/vault_lib.sh"

# expect_once NAME FIELD VALUE: the field reads VALUE and still does a while later, when a
# second monitor would have typed it again.
expect_once() {
    expect "$1" "$2" "$3"
    sleep 4
    local got
    got=$(grep "^$2:" "$work/$1" 2>/dev/null | head -1 | cut -d: -f2- || true)
    [ "$got" = "$3" ] || fail "$1 $2 was typed again: '$got'"
}

# wait_for_exit PID SECONDS: true once the process has ended.
wait_for_exit() {
    local pid="$1"
    for _ in $(seq 1 $(($2 * 10))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

visible_monitor_window() {
    xdotool search --onlyvisible --name '^Varnolt Monitor$' 2>/dev/null | head -1 || true
}

# The tray's window, and the monitor's icon in it.
tray_window() {
    xdotool search --onlyvisible --class '^trayer$' 2>/dev/null | head -1 || true
}
tray_icon() {
    local tray window
    tray=$(xwininfo -tree -id "$(tray_window)" 2>/dev/null || true)
    for window in $(xdotool search --onlyvisible --pid "$monitor_pid" 2>/dev/null); do
        grep -q "$(printf '0x%x ' "$window")" <<<"$tray" && { echo "$window"; return; }
    done
}
click_tray_icon() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$(tray_icon)")"
    xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))"
    sleep 0.2
    xdotool "$@"
}

# The monitor's popup menus on the screen (shown without the window manager's frame).
shown_menus() {
    local window count=0
    for window in $(xdotool search --onlyvisible --pid "$monitor_pid" 2>/dev/null); do
        xwininfo -id "$window" | grep -q 'Override Redirect State: yes' &&
            [ "$window" != "$(tray_icon)" ] && count=$((count + 1))
    done
    echo "$count"
}

data="$work/data"
mkdir -m 700 "$data"

echo "== a folder the vault has not set up: the message, and no window"
"$vnmon" "Data=$data" 2>"$work/vnmon-fresh.err" &
fresh_pid=$!
pids+=($fresh_pid)
wait_for_window "Varnolt Monitor" || true
message=$(visible_monitor_window)
if [ -n "$message" ]; then
    import -window root "$build_dir/e2e-vnmon-fresh.png" || true
    xdotool windowactivate --sync "$message" 2>/dev/null || true
    sleep 0.3
    xdotool key Return
fi
wait_for_exit "$fresh_pid" 10 || fail "the monitor went on without a set-up folder"
[ -z "$(ls "$data")" ] || fail "the monitor wrote into a folder it refused: $(ls "$data")"

echo "== the vault sets the folder up and saves a monitored entry"
"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt.err" &
vault_pid=$!
pids+=($vault_pid)
wait_for_window "Varnolt"
sleep 1
focus_vault
xdotool key ctrl+p
sleep 2.5
add_entry "Watch" "bob" "pw-2" "E2E Tray Watched" monitor
kill -TERM "$vault_pid"
wait "$vault_pid" || fail "varnolt ended with an error"

echo "== the monitor starts behind its tray icon"
trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
    --expand false >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$vnmon" "Data=$data" 2>"$work/vnmon.err" &
monitor_pid=$!
pids+=($monitor_pid)
sleep 3
grep -Eq '^Max core file size +0 +0 ' "/proc/$monitor_pid/limits" || fail "vnmon may write a core file"
[ -z "$(visible_monitor_window)" ] || fail "the monitor window is shown at start-up"
[ -n "$(tray_icon)" ] || fail "no icon in the tray"
import -window root "$build_dir/e2e-vnmon-tray.png" || true

echo "== a watched window that appears gets the entry once"
start_target first "E2E Tray Watched"
expect_once first keys "bob<Tab>pw-2<Enter>"
stop_targets

echo "== the tray icon's menu: Refresh loads the entry again"
click_tray_icon click 3
sleep 1
import -window root "$build_dir/e2e-vnmon-menu.png" || true
[ "$(shown_menus)" -ge 1 ] || fail "a right click on the tray icon showed no menu"
xdotool key r
sleep 1
[ "$(shown_menus)" -eq 0 ] || fail "the menu stayed open after its Refresh"

echo "== with the vault watching the same entry too, it is still typed once"
"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt2.err" &
vault_pid=$!
pids+=($vault_pid)
wait_for_window "Varnolt"
sleep 1
focus_vault
xdotool key ctrl+p
sleep 2.5
start_target second "E2E Tray Watched"
expect_once second keys "bob<Tab>pw-2<Enter>"
stop_targets

echo "== a double click on the tray icon shows the window"
click_tray_icon click --repeat 2 --delay 80 1
window=""
for _ in $(seq 1 50); do
    window=$(visible_monitor_window)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -n "$window" ]; then
    sleep 0.5
    import -window root "$build_dir/e2e-vnmon.png" || true
    icons=$(xprop -id "$window" _NET_WM_ICON)
    grep -q "Icon (64 x 64)" <<<"$icons" || fail "the monitor window carries no icon of its own"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key alt+o
    wait_for_window "Options" && import -window root "$build_dir/e2e-vnmon-options.png" || true
    xdotool key Escape
    wait_until_gone "Options" || failures=$((failures + 1))
else
    fail "the window did not come back from the tray"
    kill -0 "$monitor_pid" || echo "     vnmon has ended"
    for window in $(xdotool search --pid "$monitor_pid" 2>/dev/null); do
        xwininfo -id "$window" | grep -E 'Window id|Map State|geometry' | sed 's/^/     /'
    done
    echo "     tray icon: $(tray_icon)"
    sed 's/^/     /' "$work/vnmon.err"
fi

echo "== the end of the session closes both programs in order"
kill -TERM "$monitor_pid" "$vault_pid"
code=0
wait "$monitor_pid" || code=$?
[ "$code" -eq 0 ] || { fail "vnmon ended with code $code"; sed 's/^/     /' "$work/vnmon.err"; }
code=0
wait "$vault_pid" || code=$?
[ "$code" -eq 0 ] || fail "varnolt ended with code $code"

finish
