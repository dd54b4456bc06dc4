#!/usr/bin/env bash
# Runs the built tests of BUILD_DIR once more, all at once, while every
# processor is kept busy: a test whose result depends on the machine's speed
# or load fails here. The load ends with the script, also when a test fails.
#
#   test-under-load.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=${1:?build directory}

load=()
stop_load() {
    [ "${#load[@]}" -eq 0 ] || kill "${load[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop_load EXIT
for _ in $(seq "$(nproc)"); do
    # A busy loop of the shell itself, bounded in case nothing stops it.
    timeout 3600 bash -c 'while :; do :; done' &
    load+=("$!")
done
echo "running the tests under load: ${#load[@]} busy processes" >&2
"$here/run-tests.sh" "$build_dir"
