# A Wine server and a virtual display. Each function takes their home: the folder with the prefix and their state.

server=/usr/lib/wine/wineserver64

use_servers() {
    DISPLAY=$(cat "$1/display")
    export DISPLAY WINEPREFIX=$1/prefix
}

start_display() {
    local number
    # Xvfb picks a free display number itself, and writes it when it is ready.
    exec 5< <(exec setsid Xvfb -displayfd 1 -screen 0 1920x1200x24 -nolisten tcp -noreset 2>"$1/display.log" </dev/null)
    echo $! >"$1/display.pid"
    read -r -t 60 -u 5 number || fail "the virtual display did not start: $(tail -n 5 "$1/display.log")"
    exec 5<&-
    echo ":$number" >"$1/display"
}

# Starts the server, Wine's services and its desktop process ahead of the first program, whose pipes they would inherit
# and hold open. The desktop starts with the first window (rundll32 makes one), and stays while any program runs: here,
# a command prompt that waits for input for ever.
start_wine() {
    local log=$1/services.log
    "$server" -p >"$log" 2>&1 </dev/null || fail "the Wine server did not start: $(tail -n 5 "$log")"
    [ -p "$1/silence" ] || mkfifo "$1/silence"
    ("$CORVANE_WINE/wine64" cmd /k 'start /wait rundll32 & echo started' <>"$1/silence" >>"$log" 2>&1 &)
    local deadline=$((SECONDS + 180))
    until grep -q '^started' "$log"; do
        [ $SECONDS -lt $deadline ] || fail "Wine did not start: $(tail -n 5 "$log")"
        sleep 0.05
    done
    touch "$1/running"
}

stop_servers() {
    local pid
    pid=$(cat "$1/display.pid" 2>/dev/null) || pid=none
    rm -f "$1"/{running,display,display.pid}
    WINEPREFIX=$1/prefix "$server" -k 2>/dev/null || true
    WINEPREFIX=$1/prefix "$server" -w 2>/dev/null || true
    # The number may have passed to another process since; ours is the one that writes our log.
    [ "/proc/$pid/fd/2" -ef "$1/display.log" ] || return 0
    kill "$pid"
    for _ in {1..100}; do [ -e "/proc/$pid/fd/2" ] && sleep 0.02 || break; done
}
