#!/usr/bin/env bash
# Fails while a text of the program has no finished translation: gathers the
# texts into a copy of each translations/*.ts (the files themselves stay as
# they are) and lists every entry that is new, unfinished or no longer used,
# and every text lupdate cannot gather.
#
#   translations_complete.sh LUPDATE
set -euo pipefail
export LUPDATE=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for ts in "$root"/translations/*.ts; do
    name=$(basename "$ts")
    # Entries whose text left the program are dropped by the update, so they
    # are looked for in the file as it is.
    if grep -q 'type="vanished"\|type="obsolete"' "$ts"; then
        echo "$name keeps translations of texts the program no longer has:" >&2
        grep -B1 'type="vanished"\|type="obsolete"' "$ts" | grep '<source>' >&2
        status=1
    fi
    cp "$ts" "$work/$name"
    # A text lupdate cannot place in a context (tr() outside a class with
    # Q_OBJECT) is left out of the file, so its warnings fail the test too.
    "$root/scripts/update-translations.sh" "$work/$name" >/dev/null 2>"$work/warnings"
    if [ -s "$work/warnings" ]; then
        echo "lupdate cannot gather every text of the program:" >&2
        cat "$work/warnings" >&2
        status=1
    fi
    if grep -q 'type="unfinished"' "$work/$name"; then
        echo "$name lacks these translations (run scripts/update-translations.sh and translate):" >&2
        grep -B1 'type="unfinished"' "$work/$name" | grep '<source>' >&2
        status=1
    fi
done
exit $status
