# Sourced by the tests of the scripts: the project's folders, a scratch folder that goes when the test ends, and checks
# that count. Each test is a bash script named *-test, which ctest runs once, whatever the preset.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0

# check DESCRIPTION COMMAND...  Passes when the command succeeds.
check() {
    local description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $description" >&2
    fi
}

# contains TEXT PATTERN  Whether a line of the text matches the extended regular expression.
contains() { grep -qE -- "$2" <<<"$1"; }

# Ends the test with its count.
finish() {
    echo "$passed passed, $failed failed"
    [ $failed = 0 ]
}
