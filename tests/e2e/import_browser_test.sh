#!/usr/bin/env bash
# Imports a browser's password export (name,url,username,password,note; a byte-order mark,
# CR LF, a quoted field with a comma, a doubled quote and a line break) through the vault's
# Tools menu as a person would: the open dialog, "A&uto" in the window that assigns the columns,
# OK; then reads the accounts the vault stored. Screenshot: e2e-import.png in the build folder.
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/vault_lib.sh"

data="$work/data"
csv="$work/browser-passwords.csv"
printf '\xEF\xBB\xBFname,url,username,password,note\r\n' >"$csv"
printf 'Example Shop,https://shop.example/,ann@example.org,"p,w""1","first line\nsecond line"\r\n' >>"$csv"
printf 'Mail,https://mail.example/,ann,pw-2,\r\n' >>"$csv"

"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt.err" &
vault_pid=$!
pids+=($vault_pid)
wait_for_window "Varnolt"
sleep 1
focus_vault

echo "== Tools, Import: the only user has no password, so the open dialog comes at once"
xdotool key F6
wait_for_window "Import Comma-Separated Value File"
sleep 0.5
xdotool type --delay 10 "$csv"
xdotool key Return
wait_until_gone "Import Comma-Separated Value File"
# The window that assigns the columns is a child of the main window. "A&uto" and "&Unassign"
# share their Alt key: the first Alt+U puts the focus on "A&uto", Space presses it.
sleep 1.5
xdotool key alt+u
sleep 0.3
xdotool key space
sleep 0.5
import -window root "$build_dir/e2e-import.png" || true
xdotool key alt+o
sleep 2
wait_until_gone "Importing Records"

kill -TERM "$vault_pid"
code=0
wait "$vault_pid" || code=$?
if [ "$code" -ne 0 ]; then
    fail "varnolt ended with code $code"
    sed 's/^/     /' "$work/varnolt.err"
fi

echo "== the accounts arrived with every column in its field"
got=$("$build_dir/tests/e2e/vn_e2e_accounts" "$data" "Default User")
expected='Example Shop|ann@example.org|https://shop.example/|p,w"1|first line\nsecond line
Mail|ann|https://mail.example/|pw-2|'
if [ "$got" != "$expected" ]; then
    fail "stored accounts differ"
    echo "expected:"; echo "$expected" | sed 's/^/     /'
    echo "got:"; echo "$got" | sed 's/^/     /'
fi

finish
