#!/usr/bin/env bash
# Takes the user's guide's screenshots from the real windows under Xvfb and
# saves them in docs/screenshots/. Run it again after every change of the look.
# Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build-screenshots}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DQUILLMAR_BUILD_TOOLS=ON -DQUILLMAR_BUILD_TESTS=OFF -DQUILLMAR_BUILD_BENCH=OFF
cmake --build "$build_dir" --target quillmar_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data" "$work/shots" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build_dir/tools/screenshots/quillmar_screenshots" "$work/"

# The sample data that comes with the program, one file of it read-only as if
# copied from a colleague's drive without write permission.
cp "$root"/samples/*.dat "$data/"
chmod 444 "$data/pse_210.dat"

{
    cat "$root/samples/settings.ini"
    cat <<EOF

[wordCount]
words=nicht not

[state]
lastSubject=$data/pse_202.dat
EOF
} >"$work/settings.ini"

tour=("$work/quillmar_screenshots" "$work/settings.ini" "$work/shots" "$data"/*.dat)
env=(HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb QT_FONT_DPI=96)
xvfb=(xvfb-run -a -s "-screen 0 1400x900x24")

# Root may write a read-only file, which would hide the read-only subject.
if [ "$(id -u)" -eq 0 ]; then
    user=quillmar-test
    id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    chown -R "$user" "$work"
    timeout 300 runuser -u "$user" -- env "${env[@]}" "${xvfb[@]}" "${tour[@]}"
else
    timeout 300 env "${env[@]}" "${xvfb[@]}" "${tour[@]}"
fi

mkdir -p "$root/docs/screenshots"
rm -f "$root/docs/screenshots/"*.png
cp "$work/shots/"*.png "$root/docs/screenshots/"
echo "Screenshots saved in $root/docs/screenshots"
