#!/usr/bin/env bash
# Renders the SVG pictures in resources/icons/ to the PNGs that the program's resources
# serve, and the logo for the freedesktop hicolor icon theme. The PNGs are committed, so
# only whoever edits an SVG needs this. Rerun after every such edit:
#     scripts/render-icons.sh
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
icons=$(cd "$(dirname "$0")/../resources/icons" && pwd)

command -v rsvg-convert >/dev/null || {
    echo "rsvg-convert not found: install librsvg2-bin" >&2
    exit 1
}

# Name, width and height in pixels: the layout of the list rows and buttons counts on them.
pictures=(
    "person 114 157"
    "person_error 114 157"
    "person_notwritable 114 157"
    "checked 48 48"
    "unchecked 48 48"
    "note 32 32"
    "drop 300 300"
    "logo 128 128"
    "search_small 16 16"
    "note_next 32 32"
    "note_prev 32 32"
    "down 32 32"
    "up 32 32"
    "settings 64 64"
    "arrow_export 128 128"
    "arrow_export_some 128 128"
    "arrow_import 128 128"
    "save_all 128 128"
    "save_some 128 128"
    "save_all_tables 128 128"
    "save_some_tables 128 128"
    "seen3 32 32"
    "seen4 32 32"
    "words_changed 32 32"
)

for picture in "${pictures[@]}"; do
    read -r name width height <<<"$picture"
    rsvg-convert --width "$width" --height "$height" \
        --output "$icons/$name.png" "$icons/$name.svg"
done

# The smallest sizes come from a simpler drawing of the logo that stays crisp there.
for size in 16 24 32 48 64 128 256; do
    source="$icons/logo.svg"
    [ "$size" -le 24 ] && source="$icons/logo_small.svg"
    apps="$icons/hicolor/${size}x${size}/apps"
    mkdir -p "$apps"
    rsvg-convert --width "$size" --height "$size" --output "$apps/quillmar.png" "$source"
done
mkdir -p "$icons/hicolor/scalable/apps"
cp "$icons/logo.svg" "$icons/hicolor/scalable/apps/quillmar.svg"
