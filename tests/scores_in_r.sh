#!/usr/bin/env bash
# Writes the scores of tests/fixtures/scores at every level in every format
# with quillmar-cli and has R (haven, readxl, MASS) and PSPP read them back:
# see scores_in_r.R for what is checked.
#
#   scores_in_r.sh QUILLMAR_CLI FIXTURE_FOLDER
set -euo pipefail
cli=$1
fixtures=$2
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for tool in Rscript pspp-convert; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

# R and PSPP read the files in a UTF-8 locale whatever the user's is: in the C
# locale, or in one that is not installed, R cannot open a file whose name is
# not ASCII. quillmar-cli itself runs in the user's locale.
oracle() { LC_ALL=C.UTF-8 LANGUAGE= "$@"; }

# A copy: loading a data file journals its originals beside it.
mkdir "$out/data"
cp "$fixtures"/*.dat "$fixtures/settings.ini" "$out/data"
fixtures=$out/data

for level in story subject sentence; do
    for format in csv tsv xlsx sav; do
        status=0
        "$cli" scores --settings "$fixtures/settings.ini" --level "$level" --format "$format" \
            -o "$out/$level.$format" "$fixtures"/*.dat 2>"$out/$level.$format.log" || status=$?
        # 2: written with warnings (few subjects, codes against the scoring rule).
        if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
            cat "$out/$level.$format.log" >&2
            echo "quillmar-cli scores --level $level --format $format ended with $status" >&2
            exit 1
        fi
    done
    oracle pspp-convert "$out/$level.sav" "$out/$level.pspp.csv"
done
status=0
"$cli" scores --settings "$fixtures/settings.ini" --level story --bom -o "$out/bom.csv" \
    "$fixtures"/*.dat 2>"$out/bom.log" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
    cat "$out/bom.log" >&2
    exit 1
fi

# The SPSS file's label and documents as PSPP shows them.
printf "GET FILE='%s'.\nDISPLAY FILE LABEL.\nDISPLAY DOCUMENTS.\n" "$out/subject.sav" >"$out/about.sps"
oracle pspp -O format=txt -O width=200 -o "$out/subject.pspp.txt" "$out/about.sps" >/dev/null
# The data files' hashes, from an independent tool.
(cd "$fixtures" && oracle sha256sum ./*.dat) >"$out/sha256.txt"

# Two groups whose names give one column stem.
sed -e 's|^groupName0=.*|groupName0=Pow er|' -e 's|^groupName1=.*|groupName1=Pow-er|' \
    "$fixtures/settings.ini" >"$out/colliding.ini"
for format in csv xlsx; do
    "$cli" scores --settings "$out/colliding.ini" --level subject -o "$out/colliding.$format" \
        "$fixtures"/*.dat 2>/dev/null || [ $? -eq 2 ]
done

oracle Rscript --vanilla "$here/scores_in_r.R" "$out"
