# Downloads from Debian's archive through private package lists, so that the machine's own stay as they are.
# Also runs apt on the machine's own, which another program may be using: a fresh machine updates itself at first.

lock_timeout=600
# Seconds between two tries of a command that found a lock taken.
lock_pause=2
# Where the waits end, in $SECONDS. Empty, each wait has the whole timeout to itself.
lock_deadline=''

# apt_install PACKAGES...  Installs them on the machine, after updating its package lists. The two steps share one
# deadline: the first run waits for ten minutes in all.
apt_install() {
    # In English, which waiting_apt reads.
    local admin=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8)
    if [ "$(id -u)" != 0 ]; then
        sudo true || fail "installing $* needs root or sudo"
        admin=(sudo "${admin[@]}")
    fi
    # dpkg 1.21 takes no lock for this.
    step "Enabling 32-bit packages" "${admin[@]}" dpkg --add-architecture i386
    lock_deadline=$((SECONDS + lock_timeout))
    step "Updating the package lists" waiting_apt "${admin[@]}" apt-get update
    step "Installing $*" waiting_apt "${admin[@]}" apt-get install -y --no-install-recommends "$@"
}

# waiting_apt COMMAND...  Runs a command that ends in apt-get and its arguments, as a step. While another program holds
# a lock of the package system, it waits until the deadline, and says once on descriptor 3 what it waits for and for
# how long at most. Apt 2.6 waits for dpkg's locks itself, but gives up at once on those of its lists and downloads,
# before it has changed anything: then it is started again.
# Apt and the pauses between tries run in the background, so that a signal need not wait for them to end: it ends
# them, and the step.
waiting_apt() {
    local deadline=${lock_deadline:-$((SECONDS + lock_timeout))} attempt='' told='' locked left status
    trap 'stop_waiting 130' INT
    trap 'stop_waiting 143' TERM
    trap 'stop_waiting 129' HUP
    attempt=$(mktemp)
    while :; do
        left=$((deadline > SECONDS ? deadline - SECONDS : 0))
        "$@" -o "DPkg::Lock::Timeout=$left" 2>&1 | tee "$attempt" | tell_wait "$told" "$left" &
        status=0
        wait $! || status=$?
        ! grep -q 'Could not get lock' "$attempt" || told=1
        locked=''
        [ $status = 0 ] || ! grep -q '^E: Could not get lock' "$attempt" || locked=1
        [ -n "$locked" ] && [ $SECONDS -lt $deadline ] || break
        sleep "$lock_pause" &
        wait $!
    done
    rm -f "$attempt"
    trap - INT TERM HUP
    [ -z "$locked" ] || echo "the first run waits for the package system $(duration "$lock_timeout") in all, and" \
        "another program holds it still; try again later"
    return $status
}

# stop_waiting STATUS  Ends apt or the pause, and the step.
stop_waiting() {
    trap '' INT TERM HUP
    rm -f "$attempt"
    kill $(jobs -p) 2>/dev/null || true
    # A signal that came before this trap began, such as TERM from step after Ctrl-C, ends a wait early.
    until wait; do :; done
    exit "$1"
}

# tell_wait TOLD SECONDS  Passes apt's output on, and tells of the first lock that it finds taken, unless told already
# or no time is left. Apt names the process that holds a lock, but cannot for a lock of an open file description,
# whose owner the kernel does not tell.
tell_wait() {
    local line told=$1 held='Could not get lock (.*)\. It is held by process ([0-9]+)( \(([^)]*)\))?' \
        opened='Could not get lock (.*) - open \(' holder
    [ "$2" != 0 ] || told=1
    while IFS= read -r line; do
        printf '%s\n' "$line"
        [ -z "$told" ] || continue
        if [[ $line =~ $held ]]; then
            holder="${BASH_REMATCH[4]:-a program} (process ${BASH_REMATCH[2]}) holds ${BASH_REMATCH[1]}"
        elif [[ $line =~ $opened ]]; then
            holder="it holds ${BASH_REMATCH[1]}"
        else
            continue
        fi
        echo "-- Waiting up to $(duration "$2") for another program to finish with the package system: $holder" >&3
        told=1
    done
}

# duration SECONDS  Says it in minutes, rounded up, from a minute on.
duration() {
    local minutes=$((($1 + 59) / 60))
    if [ "$1" -lt 60 ]; then
        echo "$1 second$([ "$1" = 1 ] || echo s)"
    else
        echo "$minutes minute$([ $minutes = 1 ] || echo s)"
    fi
}

# private_apt TYPE SUITE ARGUMENTS...  Runs apt-get against one suite of the machine's own mirror.
private_apt() {
    local type=$1 suite=$2 state=$downloads/apt-$1-$2 mirror
    shift 2
    local options=(-qq -o "Dir::Etc::SourceList=$state/sources.list" -o Dir::Etc::SourceParts=-
        -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state" -o Acquire::Retries=3)
    if [ ! -e "$state/ready" ]; then
        mkdir -p "$state/lists/partial"
        mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' 'Release: bookworm' | sed -n 1p)
        [ -n "$mirror" ] || fail "apt knows no mirror of Debian 12 (bookworm)"
        echo "$type [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
            >"$state/sources.list"
        apt-get "${options[@]}" --error-on=any update
        touch "$state/ready"
    fi
    apt-get "${options[@]}" "$@"
}

# download FOLDER APT-ARGUMENTS...  Fills $downloads/FOLDER, unless it is there.
download() (
    folder=$downloads/$1
    shift
    mkdir -p "$downloads"
    exec 8>"$downloads/lock"
    flock 8
    [ ! -d "$folder" ] || exit 0
    rm -rf "$folder.partial"
    mkdir "$folder.partial"
    cd "$folder.partial"
    private_apt "$@"
    mv "$folder.partial" "$folder"
)

download_source() { download "$1" deb-src bookworm source --download-only --only-source "$1"; }
download_backport() { download "$1" deb bookworm-backports download "$1/bookworm-backports"; }
