#!/usr/bin/env bash
# The vault starts on a fresh data folder and shows its main window on a real X server (the
# tray monitor has a test of its own). A screenshot is kept in the build folder (e2e-*.png) for
# a person to look at.
set -euo pipefail
build_dir="$1"
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: skipped"
    exit 77
fi
data=$(mktemp -d)
pids=()
cleanup() {
    # A program still running may write into the folder while it goes: wait for it first.
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$data"
}
trap cleanup EXIT

wait_for_window() {
    local title="$1"
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$title' appeared"
    return 1
}

# start_and_check PROGRAM TITLE SCREENSHOT ARGS...: the window appears; the end of the
# session (SIGTERM) then closes the program through its normal shutdown, with exit code 0.
start_and_check() {
    local program="$1" title="$2" shot="$3"
    shift 3
    "$program" "$@" &
    pids+=($!)
    wait_for_window "$title"
    # The program writes no core file, whatever the limit it was started with.
    grep -Eq '^Max core file size +0 +0 ' "/proc/${pids[-1]}/limits" ||
        { echo "$title may write a core file:"; grep core "/proc/${pids[-1]}/limits"; exit 1; }
    sleep 0.5
    import -window root "$build_dir/$shot" || true
    # The program's own icon, at the sizes a desktop asks for, not the toolkit's default.
    local window
    window=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
    # Read the whole property first: grep -q would close the pipe early and, under pipefail,
    # a writer cut off by SIGPIPE would count as a failure.
    local icons
    icons=$(xprop -id "$window" _NET_WM_ICON)
    grep -q "Icon (64 x 64)" <<<"$icons" || { echo "$title carries no icon of its own"; exit 1; }
    kill -TERM "${pids[-1]}"
    local code=0
    wait "${pids[-1]}" || code=$?
    [ "$code" -eq 0 ] || { echo "$title ended with code $code after the session ended"; exit 1; }
}

folder="$data/new folder"
ulimit -c unlimited 2>/dev/null || true
umask 022
start_and_check "$build_dir/vault/varnolt" "Varnolt" e2e-varnolt.png "Data=$folder"
# The data folder named on the command line gets every data file and the window places.
for file in VN_DATA.TPS VNLVDATA.TPS vnolt_w.tps VNOLT_S.TPS POSITION.INI; do
    [ -f "$folder/$file" ] || { echo "$file was not created in the data folder"; exit 1; }
done
# A folder the program makes and every file in it are the owner's alone.
[ "$(stat -c %a "$folder")" = 700 ] || { echo "the data folder is $(stat -c %a "$folder")"; exit 1; }
for file in VN_DATA.TPS VNLVDATA.TPS vnolt_w.tps VNOLT_S.TPS POSITION.INI; do
    mode=$(stat -c %a "$folder/$file")
    [ "$mode" = 600 ] || { echo "$file was created with mode $mode"; exit 1; }
done
grep -q '^\[Main\]' "$folder/POSITION.INI" || { echo "the main window's place was not saved"; exit 1; }
if head -c 16 "$folder/VN_DATA.TPS" | grep -q "SQLite format"; then
    echo "VN_DATA.TPS is not encrypted"; exit 1
fi

# Incomplete synchronisation parameters: the message is printed (no box waits for a click in a
# script), the program ends at once with a failure status and never shows its window.
set +e
sync_message=$(timeout 20 "$build_dir/vault/varnolt" "Data=$folder" /SyncIn anne 2>&1 >/dev/null)
sync_status=$?
set -e
[ "$sync_status" = 2 ] || { echo "incomplete parameters ended with status $sync_status"; exit 1; }
case "$sync_message" in
*"Synchonization cancelled: Synchonization parameters incorrect.  Check command line."*) ;;
*) echo "the parameters message was not printed: $sync_message"; exit 1 ;;
esac
if xdotool search --onlyvisible --name '^(Varnolt|Synchonization cancelled)$' >/dev/null 2>&1; then
    echo "a window appeared during a command-line synchronisation"; exit 1
fi
echo "the vault showed its window; the command-line checks hold"
