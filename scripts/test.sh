#!/usr/bin/env bash
# Sets up a fresh machine, builds Quillmar with its tests and runs every test.
# Extra arguments go to CMake, e.g. -DQUILLMAR_SANITIZE=ON. As root the tests
# run as an unprivileged user (see run-tests.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${QUILLMAR_BUILD_DIR:-$root/build-tests}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build_dir" "$@"

exec "$root/scripts/run-tests.sh" "$build_dir"
