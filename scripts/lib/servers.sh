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

# Ahead of the first program, so that the server and Wine's services never hold that program's pipes.
start_wine() {
    { "$server" -p && "$CORVANE_WINE/wine64" cmd /c exit; } >"$1/services.log" 2>&1 </dev/null ||
        fail "Wine did not start: $(tail -n 5 "$1/services.log")"
    # Wine starts its desktop process for the first window and ends it after the last program, a second each way.
    # A command prompt that waits for input for ever keeps it.
    [ -p "$1/silence" ] || mkfifo "$1/silence"
    ("$CORVANE_WINE/wine64" cmd /k start explorer /desktop <>"$1/silence" >>"$1/services.log" 2>&1 &)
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
