#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with dpkg, starts the
# installed quillmar under Xvfb, checks that it shows its window and stays up,
# then removes the package again. Usage: packaging/test-deb.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build-deb}
package=quillmar

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "$package is installed already; remove it before testing the package" >&2
    exit 1
fi

"$root/scripts/install-deps.sh"
BUILD_TYPE=Release "$root/scripts/build.sh" "$build_dir" \
    -DQUILLMAR_BUILD_TESTS=OFF -DQUILLMAR_BUILD_BENCH=OFF
rm -rf "$build_dir/deb"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$build_dir/deb"
debs=("$build_dir"/deb/"$package"_*.deb)
deb=${debs[0]}

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for dependency in libqt6core6 libqt6widgets6 qt6-qpa-plugins; do
    grep -q "$dependency" <<<"$depends" || { echo "missing dependency $dependency" >&2; exit 1; }
done

"${sudo_cmd[@]}" dpkg -i "$deb"
home=$(mktemp -d)
trap 'rm -rf "$home"; "${sudo_cmd[@]}" dpkg -r "$package"' EXIT

for file in /usr/bin/quillmar \
        /usr/share/applications/io.github.quillmar.Quillmar.desktop \
        /usr/share/metainfo/io.github.quillmar.Quillmar.metainfo.xml \
        /usr/share/icons/hicolor/48x48/apps/quillmar.png \
        /usr/share/icons/hicolor/scalable/apps/quillmar.svg \
        /usr/share/quillmar/samples/pse_201.dat \
        /usr/share/quillmar/samples/pse_211-212.dat \
        /usr/share/quillmar/samples/settings.ini \
        /usr/share/doc/quillmar/copyright; do
    [ -e "$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

# The program is found by its class "quillmar"; it must show a mapped window
# within ten seconds.
wait_for_window=$(cat <<'EOF'
window=
for _ in $(seq 50); do
    window=$(xwininfo -root -tree | grep '("quillmar" ' | awk '{ print $1; exit }')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable && break
    window=
    sleep 0.2
done
EOF
)
# It must still run three seconds later.
smoke_test=$(cat <<'EOF'
/usr/bin/quillmar & pid=$!
eval "$wait_for_window"
[ -n "$window" ] || { echo "no window appeared" >&2; kill "$pid"; exit 1; }
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "quillmar quit on its own" >&2; exit 1; }
xwininfo -id "$window" | grep -E "Window id|Width|Height"
kill "$pid"
wait "$pid" || true
EOF
)
# Started in German, the menu bar says "&Datei": Alt+D opens that menu, a popup
# window of its own, which the English "&File" would not.
german_test=$(cat <<'EOF'
LANG=de_DE.UTF-8 /usr/bin/quillmar & pid=$!
eval "$wait_for_window"
[ -n "$window" ] || { echo "no window appeared in German" >&2; kill "$pid"; exit 1; }
sleep 1
# Without a window manager nothing gives the window the keyboard; keys sent to
# a window directly are synthetic events, which Qt ignores.
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+d
popup=
for _ in $(seq 25); do
    for id in $(xwininfo -root -tree | grep '("quillmar" ' | awk '{ print $1 }'); do
        xwininfo -id "$id" | grep -q "Override Redirect State: yes" &&
            xwininfo -id "$id" | grep -q IsViewable && popup=$id
    done
    [ -n "$popup" ] && break
    sleep 0.2
done
kill "$pid"
wait "$pid" || true
[ -n "$popup" ] || { echo 'no German menu "Datei" (Alt+D) in the menu bar' >&2; exit 1; }
echo 'German menu "Datei" opened with Alt+D'
EOF
)
# As a user, not root: root may write settings.ini beside /usr/bin/quillmar.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    user=quillmar-test
    id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    chown "$user" "$home"
    run_as=(runuser -u "$user" --)
fi
"${run_as[@]}" env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$home" \
    wait_for_window="$wait_for_window" xvfb-run --auto-servernum bash -c "$smoke_test"
"${run_as[@]}" env -u QT_QPA_PLATFORM -u LC_ALL -u LANGUAGE HOME="$home" XDG_RUNTIME_DIR="$home" \
    wait_for_window="$wait_for_window" xvfb-run --auto-servernum bash -c "$german_test"
echo "The package $(basename "$deb") installs, starts and shows its window, also in German."
