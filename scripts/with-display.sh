#!/usr/bin/env bash
# Runs a command inside a private X server (Xvfb) with a window manager and a session bus,
# and tears them down afterwards. Used for the end-to-end tests.
set -euo pipefail
display_number=${VN_DISPLAY_NUMBER:-$((90 + RANDOM % 400))}
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display_number"
for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
dbus-run-session -- "$@"
