# Downloads from Debian's archive through private package lists, so that the machine's own stay as they are.
# Also runs apt on the machine's own, which another program may be using: a fresh machine updates itself at first.

lock_timeout=600
# Seconds between two tries of a command that found a lock taken.
lock_pause=2

# waiting_apt COMMAND...  Runs a command that ends in apt-get and its arguments. While another program holds a lock of
# the package system, it waits for up to ten minutes, and says once on descriptor 3 what it waits for. Apt 2.6 waits
# for dpkg's locks itself, but gives up at once on those of its lists and downloads, before it has changed anything:
# then it is started again.
waiting_apt() {
    local deadline=$((SECONDS + lock_timeout)) attempt told='' status
    attempt=$(mktemp)
    while :; do
        status=0
        "$@" -o "DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0))" 2>&1 | tee "$attempt" |
            tell_wait "$told" || status=$?
        ! grep -q 'Could not get lock' "$attempt" || told=1
        [ $status != 0 ] && [ $SECONDS -lt $deadline ] && grep -q '^E: Could not get lock' "$attempt" || break
        sleep "$lock_pause"
    done
    rm -f "$attempt"
    [ $status = 0 ] || [ -z "$told" ] || [ $SECONDS -lt $deadline ] ||
        echo "another program has held the package system for $((lock_timeout / 60)) minutes; try again later"
    return $status
}

# Passes apt's output on, and tells of the first lock that it finds taken, unless told already.
tell_wait() {
    local line told=$1 taken='Could not get lock (.*)\. It is held by process ([0-9]+) \(([^)]*)\)'
    while IFS= read -r line; do
        printf '%s\n' "$line"
        if [ -z "$told" ] && [[ $line =~ $taken ]]; then
            echo "-- Waiting up to $((lock_timeout / 60)) minutes for another program to finish with the package" \
                "system: ${BASH_REMATCH[3]} (process ${BASH_REMATCH[2]}) holds ${BASH_REMATCH[1]}" >&3
            told=1
        fi
    done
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
