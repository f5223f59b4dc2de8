#!/usr/bin/env bash
# The new-account wizard on a real X server with a window manager: walk its pages from the
# keyboard, catch the target by clicking on a real window and back on the wizard, finish, and
# send the new entry into that window from the list. A screenshot of every page is kept in the
# build folder (e2e-wizard-<page>.png).
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/target_lib.sh"
source "$(dirname "$0")/vault_lib.sh"

shot() { import -window root "$build_dir/e2e-wizard-$1.png" || true; }

# click_on TITLE: a left click inside the window, as a person switching windows does.
click_on() {
    local window
    window=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
    xdotool mousemove --window "$window" 12 12 click 1
}

wizard_title="New Password Account - Store/Manual Send"
target_title="E2E Bank Sign In"
data="$work/data"
"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt.err" &
vault_pid=$!
pids+=($vault_pid)
wait_for_window "Varnolt"
sleep 1
focus_vault
xdotool key ctrl+p
sleep 2.5

echo "== the wizard walks through its pages"
xdotool key alt+z
wait_for_window "$wizard_title"
sleep 0.5
shot introduction
# "Next" is the default button: Enter moves on from every page.
xdotool key Return
sleep 0.3
xdotool type --delay 20 "Bank"
shot description
xdotool key Return
sleep 0.3
# The name starts with the login name of the person signed on.
xdotool key ctrl+a
xdotool type --delay 20 "alice"
xdotool key alt+p
xdotool type --delay 20 "pw-1"
shot password
xdotool key Return
sleep 0.3
shot url
xdotool key Return
sleep 0.5

echo "== the Target page catches the window clicked on before coming back"
# The target appears only now: the main window cannot have seen it in front before.
start_target bank "$target_title"
click_on "$target_title"
# The main window notes the window in front once a second.
sleep 1.6
click_on "$wizard_title"
sleep 0.8
shot target
xdotool key Return
sleep 0.5
shot interaction
# The title field is an editable list: "Next" by its key.
xdotool key alt+n
sleep 0.3
# From "Password" to "Name and Password" with the arrow key, as in any group of choices.
xdotool key Right
sleep 0.3
shot send
xdotool key alt+f
wait_until_gone "$wizard_title" || failures=$((failures + 1))
sleep 0.8
shot list

echo "== Send types the new entry into the window caught"
focus_vault
# From the list, Tab reaches "Start URL", then "Send".
xdotool key Tab Tab space
expect bank keys "alice<Tab>pw-1<Enter>"

kill -TERM "$vault_pid"
code=0
wait "$vault_pid" || code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL varnolt ended with code $code"
    sed 's/^/     /' "$work/varnolt.err"
    failures=$((failures + 1))
fi

finish
