#!/usr/bin/env bash
# Runs the built tests of BUILD_DIR with ctest; extra arguments go to ctest.
# As root the tests run as an unprivileged user, since root may write
# read-only files and would hide what the read-only cases test.
#
#   run-tests.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:?build directory}
shift
ctest_args=(--test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
if [ "$(id -u)" -eq 0 ]; then
    user=quillmar-test
    id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    chown -R "$user" "$build_dir" "$home"
    # The tester must reach the sources and fixtures through every parent folder.
    dir=$root
    while [ "$dir" != / ]; do chmod o+x "$dir" 2>/dev/null || true; dir=$(dirname "$dir"); done
    runuser -u "$user" -- env HOME="$home" XDG_RUNTIME_DIR="$home" ctest "${ctest_args[@]}"
else
    ctest "${ctest_args[@]}"
fi
