#!/usr/bin/env bash
# The tray monitor with a StatusNotifierItem host (a small watcher on the session bus, as the
# desktops that draw their own tray offer): it registers its item instead of an XEmbed icon,
# shows no window at start-up, opens its menu when the host asks for it and shows its window
# when the host activates it.
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
here="$(dirname "$0")"
visible_monitor_windows() {
    xdotool search --onlyvisible --classname '^vnmon$' 2>/dev/null || true
}
item_call() {
    timeout 5 gdbus call --session --dest "$item_name" --object-path "$item_path" "$@"
}

data="$work/data"
# The vault sets the folder up on its first start.
"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt.err" &
vault_pid=$!
for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Varnolt$' >/dev/null 2>&1 && break
    sleep 0.1
done
kill -TERM "$vault_pid"
wait "$vault_pid" || { echo "varnolt could not set the folder up"; exit 1; }

# The bindings come from the system packages (python3-gi).
/usr/bin/python3 "$here/sni_watcher.py" "$work/items" &
pids+=($!)
for _ in $(seq 1 50); do
    grep -q '^ready$' "$work/items" 2>/dev/null && break
    sleep 0.1
done
grep -q '^ready$' "$work/items" || { echo "the watcher did not start"; exit 1; }

echo "== the monitor registers its item and shows no window"
"$build_dir/monitor/vnmon" "Data=$data" 2>"$work/vnmon.err" &
monitor_pid=$!
pids+=($monitor_pid)
item=""
for _ in $(seq 1 100); do
    item=$(grep -v '^ready$' "$work/items" 2>/dev/null | head -1 || true)
    [ -n "$item" ] && break
    sleep 0.1
done
[ -n "$item" ] || { fail "no item was registered with the host"; item="none none"; }
item_name=${item% *}
item_path=${item#* }
sleep 1
[ -z "$(visible_monitor_windows)" ] || fail "a monitor window is shown at start-up"
status=$(item_call --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem \
    Status 2>&1 || true)
grep -q "Active" <<<"$status" || fail "the item is not active: $status"
pixmap=$(item_call --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem \
    IconPixmap 2>&1 || true)
[ "${#pixmap}" -gt 1000 ] || fail "the item carries no picture: ${pixmap:0:200}"

echo "== the host asks for the menu"
item_call --method org.kde.StatusNotifierItem.ContextMenu 600 20 >/dev/null 2>&1 ||
    fail "the item refused the menu request"
menu=""
for _ in $(seq 1 30); do
    menu=$(visible_monitor_windows | head -1)
    [ -n "$menu" ] && break
    sleep 0.1
done
[ -n "$menu" ] || fail "no menu appeared"
import -window root "$build_dir/e2e-vnmon-sni-menu.png" || true
xdotool key Escape
sleep 0.5

echo "== the host activates the item: the window comes back"
item_call --method org.kde.StatusNotifierItem.Activate 600 20 >/dev/null 2>&1 ||
    fail "the item refused activation"
window=""
for _ in $(seq 1 50); do
    window=$(xdotool search --onlyvisible --name '^Varnolt Monitor$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "activating the item did not show the window"

kill -TERM "$monitor_pid"
code=0
wait "$monitor_pid" || code=$?
[ "$code" -eq 0 ] || { fail "vnmon ended with code $code"; sed 's/^/     /' "$work/vnmon.err"; }

finish
