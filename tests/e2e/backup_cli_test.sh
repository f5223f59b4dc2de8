#!/usr/bin/env bash
# The backup utility as scripts use it (exit status, messages on stderr) and as the vault starts
# it (Tools "Backup / Restore" with F10, Options "Make Backup"), on a folder the running vault
# keeps open.
set -euo pipefail
build_dir="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/vault_lib.sh"
utility="$build_dir/libexec/vnbackup"
data="$work/data"
umask 022

"$build_dir/vault/varnolt" "Data=$data" &
pids+=($!)
vault=$!
wait_for_window "Varnolt"
sleep 0.5

# A backup of the folder the vault holds open, into a named archive.
if ! "$utility" "Data=$data" "BACKUP=$work/nightly.zip" 2>"$work/err"; then
    fail "the backup failed: $(cat "$work/err")"
fi
[ "$(stat -c %a "$work/nightly.zip" 2>/dev/null)" = 600 ] || fail "the archive is not 0600"
"$utility" --list "$work/nightly.zip" >"$work/list" 2>&1 || fail "listing failed: $(cat "$work/list")"
for file in VN_DATA.TPS VNLVDATA.TPS vnolt_w.tps VNOLT_S.TPS; do
    grep -q " $file\$" "$work/list" || fail "$file is not in the archive's list"
done
grep -q "checked, sound" "$work/list" || fail "the list does not say the archive checked out"

# BACKUP=ENCCHG.ZIP in the data folder as the current directory backs up into the folder.
(cd "$data" && "$utility" BACKUP=ENCCHG.ZIP) || fail "the backup into ENCCHG.ZIP failed"
[ -f "$data/ENCCHG.ZIP" ] || fail "ENCCHG.ZIP is not in the data folder"
rm -f "$data/ENCCHG.ZIP"

# A restore while the vault holds the files open is refused, saying who holds them.
code=0
"$utility" "Data=$data" --restore "$work/nightly.zip" 2>"$work/err" || code=$?
[ "$code" -ne 0 ] || fail "a restore under the running vault succeeded"
grep -q "is open in" "$work/err" || fail "the refusal does not say who holds the files: $(cat "$work/err")"

# Errors: a folder that is not there, a damaged archive, a wrong command line.
code=0
"$utility" "Data=$work/missing" "BACKUP=$work/x.zip" 2>"$work/err" || code=$?
{ [ "$code" -ne 0 ] && [ -s "$work/err" ]; } || fail "a missing folder gave status $code"
head -c 300 "$work/nightly.zip" >"$work/cut.zip"
code=0
"$utility" --list "$work/cut.zip" >/dev/null 2>"$work/err" || code=$?
{ [ "$code" -ne 0 ] && [ -s "$work/err" ]; } || fail "a damaged archive was listed"
code=0
"$utility" --restore 2>/dev/null || code=$?
[ "$code" -eq 2 ] || fail "a wrong command line gave status $code"

# Tools "Backup / Restore" (F10) opens the utility's window on the vault's folder.
focus_vault
xdotool key F10
if wait_for_window "Varnolt Backup / Restore"; then
    sleep 0.5
    import -window root "$build_dir/e2e-backup-window.png" || true
    utility_window=$(xdotool search --onlyvisible --name "^Varnolt Backup / Restore\$" | head -1)
    pid=$(xdotool getwindowpid "$utility_window")
    [ "$(readlink "/proc/$pid/cwd")" = "$(readlink -f "$data")" ] ||
        fail "the utility does not run in the data folder"
    xdotool windowactivate --sync "$utility_window" key alt+c || true
    wait_until_gone "Varnolt Backup / Restore" ||
        { fail "the utility's window did not close"; kill "$pid" 2>/dev/null || true; }
else
    fail "F10 did not open the backup utility"
fi

# Options "Make Backup": ENCCHG.ZIP appears in the data folder; the options stay open.
focus_vault
xdotool key F9
sleep 1
xdotool key alt+m
for _ in $(seq 1 100); do
    [ -f "$data/ENCCHG.ZIP" ] && break
    sleep 0.1
done
[ -f "$data/ENCCHG.ZIP" ] || fail "Make Backup made no ENCCHG.ZIP"
"$utility" --list "$data/ENCCHG.ZIP" >/dev/null 2>&1 || fail "ENCCHG.ZIP does not check out"
import -window root "$build_dir/e2e-make-backup.png" || true

# With the vault ended, the restore goes through.
kill -TERM "$vault"
wait "$vault" || true
"$utility" "Data=$data" --restore "$work/nightly.zip" 2>"$work/err" ||
    fail "the restore failed: $(cat "$work/err")"
[ -d "$data/.vnrestore" ] && fail "the restore left its working folder"
finish
