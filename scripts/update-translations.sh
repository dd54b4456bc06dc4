#!/usr/bin/env bash
# Gathers every translatable text of the program (window, core library and
# entry point) into translations/quillmar_*.ts, keeping the translations made
# so far. Translate the new entries with Qt Linguist, then build again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
cd "$root"
"$lupdate" -no-obsolete -locations none -I src src/gui src/core src/app -ts translations/quillmar_*.ts
