#!/usr/bin/env bash
# Gathers every translatable text of the program (window, core library and
# entry point) into translations/quillmar_*.ts, keeping the translations made
# so far. Translate the new entries with Qt Linguist, then build again.
#
#   update-translations.sh [TS_FILE...]   (default: translations/quillmar_*.ts)
# LUPDATE names the lupdate to use; else the one on PATH or Qt 6's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate || true)}
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
ts_files=()
for ts in "$@"; do
    ts_files+=("$(realpath "$ts")")
done
cd "$root"
[ ${#ts_files[@]} -gt 0 ] || ts_files=(translations/quillmar_*.ts)
"$lupdate" -no-obsolete -locations none -I src src/gui src/core src/app -ts "${ts_files[@]}"
