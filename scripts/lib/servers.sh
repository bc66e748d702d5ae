# A Wine server and a virtual display. Each function takes their home: the folder with the prefix and their state.

server=/usr/lib/wine/wineserver64

use_servers() {
    DISPLAY=$(cat "$1/display")
    export DISPLAY WINEPREFIX=$1/prefix
}

# Every process of the servers of a home carries CORVANE_SERVERS=HOME in its environment, by which stop_servers finds
# one that a signal left unnoted, and none carries the mark of the run that started it, so that the run's end spares
# them for the other runs that use them.
start_display() {
    local number
    # Xvfb picks a free display number itself, and writes it when it is ready.
    exec 5< <(exec env -u CORVANE_RUN CORVANE_SERVERS="$1" setsid Xvfb -displayfd 1 -screen 0 1920x1200x24 -nolisten tcp \
        -noreset 2>"$1/display.log" </dev/null)
    echo $! >"$1/display.pid"
    read -r -t 60 -u 5 number || fail "the virtual display did not start: $(tail -n 5 "$1/display.log")"
    exec 5<&-
    echo ":$number" >"$1/display"
}

# Starts the server, Wine's services and its desktop process ahead of the first program, whose pipes they would inherit
# and hold open. The desktop starts with the first window (rundll32 makes one), and stays while any program runs: here,
# a command prompt that waits for input for ever.
# About once in a few thousand starts, a Wine process ends at once with code 1: "failed to map the shared user data", an
# error that WINEDEBUG=-all hides. Where that is the prompt, "started" never comes; so its end is watched, and a start
# that takes 60 s (ten times the slowest seen under load) fails too. Then the server and our display are stopped and
# started once more. The log keeps Wine's errors of both tries.
start_wine() {
    local log=$1/services.log display
    : >"$log"
    try_wine "$1" 60 && return 0
    echo "scripts: Wine did not start in $1 (its log is $log); starting it once more" >&2
    # A display that is not ours, as CORVANE_DISPLAY names, stays.
    [ -e "$1/display.pid" ] || display=$(cat "$1/display")
    stop_servers "$1"
    if [ -n "${display:-}" ]; then echo "$display" >"$1/display"; else start_display "$1"; fi
    use_servers "$1"
    try_wine "$1" 180 || fail "Wine did not start, twice; its log is $log: $(tail -n 5 "$log")"
}

# try_wine HOME SECONDS  Answers whether the command prompt has said, in this try, that it started.
try_wine() {
    local log=$1/services.log deadline=$((SECONDS + $2)) start prompt
    printf -- '-- starting Wine\n' >>"$log"
    start=$(($(stat -c %s "$log") + 1))
    env -u CORVANE_RUN CORVANE_SERVERS="$1" "$server" -p >>"$log" 2>&1 </dev/null ||
        { printf '\n-- the Wine server did not start\n' >>"$log" && return 1; }
    [ -p "$1/silence" ] || mkfifo "$1/silence"
    # Errors only, which tell why a start failed.
    WINEDEBUG=fixme-all,err+all env -u CORVANE_RUN CORVANE_SERVERS="$1" "$CORVANE_WINE/wine64" cmd /k \
        'start /wait rundll32 & echo started' \
        <>"$1/silence" >>"$log" 2>&1 &
    prompt=$!
    until tail -c "+$start" "$log" | grep -q '^started'; do
        kill -0 $prompt 2>/dev/null || { printf '\n-- the command prompt ended\n' >>"$log" && return 1; }
        [ $SECONDS -lt $deadline ] || { printf '\n-- no start within %s s\n' "$2" >>"$log" && return 1; }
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
    remove_server_folder "$1"
    # The number may have passed to another process since; ours is the one that writes our log.
    if [ "/proc/$pid/fd/2" -ef "$1/display.log" ]; then
        kill "$pid"
        for _ in {1..100}; do [ -e "/proc/$pid/fd/2" ] && sleep 0.02 || break; done
    fi
    # Whatever is left: a display whose number a signal kept from being noted, or a server that it cut off starting.
    end_marked CORVANE_SERVERS "$1"
}

# Debian's Wine server keeps its socket and lock in a folder of $TMPDIR that the prefix names, and leaves the folder
# when it ends; the next server of the prefix makes it anew. One that still holds a socket belongs to a server that
# runs, and stays.
remove_server_folder() {
    local name folder
    name=$(cat "$1/prefix/wineserver" 2>/dev/null) || return 0
    [[ $name =~ ^wine-[A-Za-z0-9]{6}$ ]] || return 0
    folder=${TMPDIR:-/tmp}/$name
    [ -d "$folder" ] && [ -O "$folder" ] || return 0
    ! compgen -G "$folder/server-*/socket" >/dev/null || return 0
    rm -f "$folder"/server-*/lock
    rmdir "$folder"/server-* "$folder" 2>/dev/null || true
}
