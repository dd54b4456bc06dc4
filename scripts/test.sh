#!/usr/bin/env bash
# Sets up a fresh machine, builds Quillmar with its tests and runs every test.
# Extra arguments go to CMake, e.g. -DQUILLMAR_SANITIZE=ON.
# As root the tests run as an unprivileged user, since root may write
# read-only files and would hide what the read-only cases test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${QUILLMAR_BUILD_DIR:-$root/build-tests}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build_dir" "$@"

ctest_args=(--test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300)
if [ "$(id -u)" -eq 0 ]; then
    user=quillmar-test
    id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    home=$(mktemp -d)
    chown -R "$user" "$build_dir" "$home"
    # The tester must reach the sources and fixtures through every parent folder.
    dir=$root
    while [ "$dir" != / ]; do chmod o+x "$dir" 2>/dev/null || true; dir=$(dirname "$dir"); done
    exec runuser -u "$user" -- env HOME="$home" XDG_RUNTIME_DIR="$home" ctest "${ctest_args[@]}"
fi
exec ctest "${ctest_args[@]}"
