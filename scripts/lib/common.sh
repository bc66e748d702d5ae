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
# What the command writes to descriptor 3 reaches the user at once.
step() {
    local description=$1 log status
    shift
    echo "-- $description" >&2
    log=$(mktemp)
    # Not inside a condition: that would switch off "set -e" for the whole of a shell function.
    set +e
    (set -e; "$@") 3>&2 >"$log" 2>&1 </dev/null
    status=$?
    set -e
    [ $status = 0 ] || tail -n 40 "$log" >&2
    rm -f "$log"
    [ $status = 0 ] || fail "$description failed (exit code $status)"
}

# The kernels of some build machines do not execute 32-bit programs.
needs_emulator() { ! /usr/lib/wine/wine --version >/dev/null 2>&1; }
