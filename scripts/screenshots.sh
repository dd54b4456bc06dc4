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

# A data file as Inquisit writes it: TAB-separated with CR LF line ends. The
# rows come on standard input with "|" between the cells.
data_file() {
    sed 's/|/\t/g; s/$/\r/' >"$data/$1"
}

fields='date|time|subject|build|blocknum|blockcode|trialnum|trialcode|latency|response'

data_file pse_101.dat <<EOF
$fields
2024-05-13|10:02:11|101|6.6.0|1|intro|1|instructions|5123|
2024-05-13|10:02:11|101|6.6.0|2|pictures|1|story1_captain|241880|Der Kapitän steht auf der Brücke und denkt an seine Familie zu Hause. =aff1 Er will unbedingt als Erster im Hafen ankommen, um den Preis der Reederei zu gewinnen. =ach1 =ach2
2024-05-13|10:02:11|101|6.6.0|2|pictures|2|story2_lab|238412|Zwei Forscherinnen arbeiten spät abends im Labor. Die ältere erklärt der jüngeren, wie sie das Experiment besser machen kann. =ach1 Sie hofft, dass ihre Ergebnisse endlich veröffentlicht werden.
2024-05-13|10:02:11|101|6.6.0|2|pictures|3|story3_trapeze|240057|Die Artisten vertrauen einander blind. =aff2 Gleich fliegt sie los, und er muss sie fangen. Das Publikum hält den Atem an, und beide genießen den Applaus. =pow2
2024-05-13|10:02:11|101|6.6.0|2|pictures|4|story4_river|239960|Ein Paar sitzt am Fluss und redet über die Zukunft. Sie haben sich lange nicht gesehen und freuen sich, wieder zusammen zu sein. Er möchte ihr sagen, dass er die Stelle in Hamburg angenommen hat, weiß aber nicht, wie.
2024-05-13|10:02:11|101|6.6.0|3|demographics|1|age|8120|24
EOF

data_file pse_102.dat <<EOF
$fields|note|scored
2024-05-13|11:40:53|102|6.6.0|1|intro|1|instructions|4410|||
2024-05-13|11:40:53|102|6.6.0|2|pictures|1|story1_captain|242003|The captain has just heard that his ship must reach the port before the storm. =ach1 He gives clear orders and the crew obeys him at once. =pow1 =pow2|pow2: the orders are explicit, ask the second scorer|true
2024-05-13|11:40:53|102|6.6.0|2|pictures|2|story2_lab|240551|Two scientists argue about whether their results are good enough. They want to beat the other lab to the discovery. =ach2 =ach3||
2024-05-13|11:40:53|102|6.6.0|2|pictures|3|story3_trapeze|239118|She trusts her partner completely; they have worked together for years and never missed a catch. =aff1 =aff2|borderline aff3?|
2024-05-13|11:40:53|102|6.6.0|2|pictures|4|story4_river|241276|A young man tells his girlfriend that he got the job in another city. =ach1 She is sad but proud of him, and they promise to visit each other every month. =aff1 =aff3||
EOF

# One session file holding two participants, as Inquisit appends them.
data_file pse_session2.dat <<EOF
$fields
2024-05-14|09:15:27|103|6.6.0|1|intro|1|instructions|6007|
2024-05-14|09:15:27|103|6.6.0|2|pictures|1|story1_captain|240330|Der Kapitän hat Angst, dass ihn die Mannschaft nicht mehr respektiert. =pow3 Er beschließt, allen zu zeigen, wer das Schiff führt.
2024-05-14|09:15:27|103|6.6.0|2|pictures|2|story2_lab|239874|Die beiden Frauen sind Kolleginnen und gute Freundinnen. Nach der Arbeit wollen sie zusammen essen gehen.
2024-05-14|09:15:27|103|6.6.0|2|pictures|3|story3_trapeze|241502|Der Artist hat lange für diesen Moment geübt. Heute will er den dreifachen Salto zum ersten Mal zeigen.
2024-05-14|09:15:27|103|6.6.0|2|pictures|4|story4_river|240918|Zwei Studenten machen eine Pause am Fluss und reden über die Prüfung morgen.
2024-05-14|10:31:02|104|6.6.0|1|intro|1|instructions|3990|
2024-05-14|10:31:02|104|6.6.0|2|pictures|1|story1_captain|238765|An old sailor remembers his first voyage and the friends he made on board.
2024-05-14|10:31:02|104|6.6.0|2|pictures|2|story2_lab|241090|The student finally gets the experiment to work after months of failure and cannot wait to tell her professor.
2024-05-14|10:31:02|104|6.6.0|2|pictures|3|story3_trapeze|240212|The crowd is cheering. He knows that everyone is watching him, and he loves it.
2024-05-14|10:31:02|104|6.6.0|2|pictures|4|story4_river|239655|They have been married for forty years and still walk along the river every Sunday.
EOF

# Copied from a colleague's drive without write permission.
data_file pse_105.dat <<EOF
$fields
2024-05-15|14:08:40|105|6.6.0|1|intro|1|instructions|5580|
2024-05-15|14:08:40|105|6.6.0|2|pictures|1|story1_captain|240771|Der Kapitän schaut besorgt auf das Meer hinaus, denn ein Sturm zieht auf.
2024-05-15|14:08:40|105|6.6.0|2|pictures|2|story2_lab|239302|Eine Chemikerin erklärt ihrer Praktikantin, wie man die Probe richtig vorbereitet.
2024-05-15|14:08:40|105|6.6.0|2|pictures|3|story3_trapeze|241845|Zwei Akrobaten proben für die große Premiere am Wochenende.
EOF
chmod 444 "$data/pse_105.dat"

cat >"$work/settings.ini" <<EOF
[codes]
legalCodes0=aff1 aff2 aff3
codeColor0=#1f6fd1
groupName0=Affiliation
legalCodes1=ach1 ach2 ach3
codeColor1=#2e8b3d
groupName1=Achievement
legalCodes2=pow1 pow2 pow3
codeColor2=#d0312d
groupName2=Power
legalCodes3=amb
codeColor3=#8e44ad

[wordCount]
words=nicht not

[state]
lastSubject=$data/pse_102.dat
EOF

tour=("$work/quillmar_screenshots" "$work/settings.ini" "$work/shots"
      "$data/pse_101.dat" "$data/pse_102.dat" "$data/pse_session2.dat" "$data/pse_105.dat")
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
