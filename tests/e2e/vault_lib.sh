# Shared by the end-to-end scripts that drive the vault's windows with the keyboard as a person
# would. The caller sets $build_dir and $work and counts failures in $failures.

wait_for_window() {
    local title="$1"
    for _ in $(seq 1 150); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL no window titled '$title' appeared (screen in e2e-failure.png)"
    import -window root "$build_dir/e2e-failure.png" || true
    return 1
}

wait_until_gone() {
    local title="$1"
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "FAIL the window '$title' stayed open"
    return 1
}

focus_vault() {
    # Restores the main window too when the send minimised it.
    local window
    for window in $(xdotool search --name "^Varnolt\$" 2>/dev/null); do
        timeout 3 xdotool windowactivate --sync "$window" 2>/dev/null || true
    done
    sleep 0.5
}

# add_entry SERVICE NAME PASSWORD WINDOW-TITLE [monitor]: Insert on the list, fill the form
# with the keyboard as a person would (the labels' Alt keys), OK.
add_entry() {
    local service="$1" login="$2" password="$3" title="$4" monitor="${5:-}"
    # "&Add" (the Insert key acts only while the list holds rows).
    xdotool key alt+a
    wait_for_window "Add Password Information"
    sleep 0.3
    xdotool type --delay 20 "$service"
    xdotool key alt+n
    xdotool type --delay 20 "$login"
    xdotool key alt+p
    xdotool type --delay 20 "$password"
    xdotool key alt+c
    xdotool type --delay 20 "$password"
    # General, Notes, More Notes, then "Settings for Send".
    xdotool key ctrl+Next ctrl+Next ctrl+Next
    sleep 0.2
    xdotool key alt+l
    xdotool type --delay 20 "$title"
    if [ -n "$monitor" ]; then
        xdotool key alt+r
    fi
    sleep 0.2
    [ -n "$monitor" ] || import -window root "$build_dir/e2e-form.png" || true
    xdotool key alt+o
    wait_until_gone "Add Password Information"
    sleep 0.5
}
