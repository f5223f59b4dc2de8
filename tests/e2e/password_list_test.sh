#!/usr/bin/env bash
# A person's way through the vault on a real X server: open the password list, add an entry
# through the form, press Send and read what a real target window received; then save an entry
# with Monitor ticked and watch it typed when its window appears. Screenshots of the list and
# the form are kept in the build folder (e2e-list.png, e2e-form.png).
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/target_lib.sh"

source "$(dirname "$0")/vault_lib.sh"

data="$work/data"
start_target shop "E2E Shop Login"
"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt.err" &
vault_pid=$!
pids+=($vault_pid)
wait_for_window "Varnolt"
sleep 1
focus_vault
# The only user has no password: the list opens without asking.
xdotool key ctrl+p
# The list is a child of the main window, so there is no window of its own to wait for.
sleep 2.5

echo "== an entry added through the form is typed into its window by Send"
add_entry "Shop" "alice" "pw-1" "E2E Shop Login"
import -window root "$build_dir/e2e-list.png" || true
# From the list, Tab reaches "Start URL", then "Send".
xdotool key Tab Tab space
expect shop keys "alice<Tab>pw-1<Enter>"

echo "== an entry saved with Monitor is typed when its window appears"
focus_vault
sleep 0.5
add_entry "Watch" "bob" "pw-2" "E2E Watched" monitor
start_target watched "E2E Watched"
expect watched keys "bob<Tab>pw-2<Enter>"

kill -TERM "$vault_pid"
code=0
wait "$vault_pid" || code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL varnolt ended with code $code"
    sed 's/^/     /' "$work/varnolt.err"
    failures=$((failures + 1))
fi

finish
