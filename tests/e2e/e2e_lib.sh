# The start and end that the end-to-end scripts share. Source it right after build_dir="$1";
# set e2e_stop_signal first to end the started programs with another signal than TERM. It skips
# the script without an X display, and sets $target (the recording target window program),
# $work (a scratch folder removed at exit), the arrays pids (ended at exit) and targets, and
# $failures.
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: skipped"
    exit 77
fi
export QT_QPA_PLATFORM=xcb
target="$build_dir/tests/e2e/vn_e2e_target"
work=$(mktemp -d)
pids=()
targets=()
failures=0
cleanup() {
    for pid in "${pids[@]}"; do kill "-${e2e_stop_signal:-TERM}" "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# fail TEXT...: counts a failed check and keeps the screen as e2e-failure.png.
fail() {
    echo "FAIL $*"
    import -window root "$build_dir/e2e-failure.png" || true
    failures=$((failures + 1))
}

# finish: the summary, and the exit status CTest reads.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "every check passed"
}
