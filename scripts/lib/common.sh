# Sourced by every script: the project's folders, and steps that say why they failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
build=$root/build
# Several working copies may share one download folder.
downloads=${CORVANE_DOWNLOADS:-$build/downloads}
jobs=${CORVANE_JOBS:-$(nproc)}

fail() {
    echo "error: $*" >&2
    exit 1
}

# step DESCRIPTION COMMAND...  Runs the command quietly, and shows its output only if it fails.
# What the command writes to descriptor 3 reaches the user at once. A signal that stops the run ends the command too,
# and takes the log away.
step() {
    local description=$1 log='' job='' traps status=0
    shift
    echo "-- $description" >&2
    traps=$(trap -p INT TERM HUP)
    trap 'stop_step 130' INT
    trap 'stop_step 143' TERM
    trap 'stop_step 129' HUP
    log=$(mktemp)
    # In the background, since the trap of a signal that comes while a command runs in the foreground waits for it to
    # end. Ctrl-C still reaches the programs that the command runs: they get the handling that this shell started with.
    (set -e; "$@") 3>&2 >"$log" 2>&1 </dev/null &
    job=$!
    wait $job || status=$?
    trap - INT TERM HUP
    eval "$traps"
    [ $status = 0 ] || tail -n 40 "$log" >&2
    rm -f "$log"
    [ $status = 0 ] || fail "$description failed (exit code $status)"
}

# stop_step STATUS  Ends the command of the step, and the run, saying so.
stop_step() {
    trap '' INT TERM HUP
    rm -f "$log"
    if [ -n "$job" ]; then
        kill "$job" 2>/dev/null || true
        wait "$job" || true
    fi
    echo "error: $description was stopped" >&2
    exit "$1"
}

# The kernels of some build machines do not execute 32-bit programs.
needs_emulator() { ! /usr/lib/wine/wine --version >/dev/null 2>&1; }

# end_marked NAME VALUE  Ends every process whose environment sets NAME to VALUE, whatever its process group or
# session, and returns once they are gone: with KILL for those that TERM leaves for five seconds.
end_marked() {
    local file pid pids=() alive
    for file in $(grep -lzxF -- "$1=$2" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/} && pid=${pid%/environ}
        [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || pids+=("$pid")
    done
    [ ${#pids[@]} != 0 ] || return 0
    kill "${pids[@]}" 2>/dev/null || true
    for _ in {1..100}; do
        alive=()
        for pid in "${pids[@]}"; do [[ $(cat "/proc/$pid/stat" 2>/dev/null) != *') '[^Z]' '* ]] || alive+=("$pid"); done
        [ ${#alive[@]} != 0 ] || return 0
        sleep 0.05
    done
    kill -KILL "${alive[@]}" 2>/dev/null || true
}
