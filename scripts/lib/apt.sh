# Downloads from Debian's archive through private package lists, so that the machine's own stay as they are.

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
