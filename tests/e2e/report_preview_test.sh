#!/usr/bin/env bash
# A person's way to a report on a real X server: two entries added through the password form,
# File > Print > by Service, "Yes" to the preview question, the preview saved as PDF through the
# file dialog and read back; then the custom report's layout chooser. Screenshots of the
# preview and the chooser are kept in the build folder (e2e-report-preview.png,
# e2e-report-chooser.png).
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/vault_lib.sh"

data="$work/data"
export HOME="$work/home"
mkdir -p "$HOME"
"$build_dir/vault/varnolt" "Data=$data" 2>"$work/varnolt.err" &
vault_pid=$!
pids+=($vault_pid)
wait_for_window "Varnolt"
sleep 1
focus_vault
# The only user has no password: the list opens without asking.
xdotool key ctrl+p
sleep 2.5
add_entry "Zeta Mail" "zoe" "pw-zeta-9" "Zeta Login"
add_entry "Alpha Bank" "al" "pw-alpha-1" "Alpha Login"

echo "== File > Print > by Service, previewed"
focus_vault
xdotool key alt+f
sleep 0.3
xdotool key p
sleep 0.3
xdotool key Down Down Down Return
if wait_for_window "Preview"; then
    sleep 0.3
    # "Yes" is the default button.
    xdotool key Return
fi
if wait_for_window "Preview - Passwords by Service"; then
    sleep 1
    import -window root "$build_dir/e2e-report-preview.png" || true

    echo "== the preview saved as PDF through the file dialog"
    xdotool key alt+d
    if wait_for_window "Save Report as PDF"; then
        sleep 0.5
        xdotool key ctrl+a
        xdotool type --delay 10 "$work/report.pdf"
        xdotool key Return
        for _ in $(seq 1 50); do
            [ -s "$work/report.pdf" ] && break
            sleep 0.1
        done
    fi
    sleep 0.5
    if [ ! -s "$work/report.pdf" ]; then
        fail "no PDF was saved"
    else
        text=$(pdftotext -layout "$work/report.pdf" - 2>&1 || true)
        for want in "Passwords by Service" "Alpha Bank" "Zeta Mail" "pw-alpha-1" "pw-zeta-9"; do
            grep -q -- "$want" <<<"$text" || fail "the PDF lacks '$want'"
        done
        # By service: Alpha before Zeta.
        first=$(grep -n -- "Alpha Bank" <<<"$text" | head -1 | cut -d: -f1)
        second=$(grep -n -- "Zeta Mail" <<<"$text" | head -1 | cut -d: -f1)
        [ "${first:-0}" -lt "${second:-0}" ] || fail "entries out of service order"
        mode=$(stat -c %a "$work/report.pdf")
        [ "$mode" = "600" ] || fail "the PDF has mode $mode, not 600"
    fi
    xdotool key alt+c
    wait_until_gone "Preview - Passwords by Service" || failures=$((failures + 1))
else
    failures=$((failures + 1))
fi

echo "== the custom report's layout chooser"
focus_vault
xdotool key alt+f
sleep 0.3
xdotool key p
sleep 0.3
xdotool key c
if wait_for_window "Custom Report"; then
    sleep 0.5
    import -window root "$build_dir/e2e-report-chooser.png" || true
    xdotool key Escape
    wait_until_gone "Custom Report" || failures=$((failures + 1))
else
    failures=$((failures + 1))
fi

kill -TERM "$vault_pid"
code=0
wait "$vault_pid" || code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL varnolt ended with code $code"
    sed 's/^/     /' "$work/varnolt.err"
    failures=$((failures + 1))
fi

finish
