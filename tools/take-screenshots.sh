#!/usr/bin/env bash
# Takes the README's set of game screenshots with one racer binary into a folder, each from a fresh settings file
# and fixed 1/60 s frames, so two builds' sets compare picture by picture.
# Usage: tools/take-screenshots.sh RACER_BINARY OUT_DIR [CONTENT_DIR]
set -euo pipefail
racer=$1 out=$2 content=${3:-}
mkdir -p "$out"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
shot() {  # name width height racer-play-arguments...
    local name=$1 w=$2 h=$3
    shift 3
    rm -f "$settings/s.db"
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$racer" play --fixed-step --mute --width "$w" --height "$h" \
        --settings "$settings/s.db" ${content:+--content "$content"} --screenshot "$out/$name.png" "$@" >/dev/null
}
shot start 720 1280 --frames 5
shot early-race 720 1280 --autopilot --level 1 --frames 250
shot car-paramotor-saw 720 1280 --autopilot --level 1 --frames 1250
shot win 720 1280 --autopilot --level 1 --frames 1450
shot hit 720 1280 --autopilot --level 24 --frames 1196
shot zone-grass 720 1280 --autopilot --level 1 --frames 400
shot zone-desert 720 1280 --autopilot --level 9 --frames 400
shot zone-snow 720 1280 --autopilot --level 19 --frames 400
shot landscape 1280 720 --autopilot --level 1 --frames 700
# The loss: one tap to start the last level and no steering, so the crew runs into obstacles until it is out of
# parts. The tap is a real click (xdotool) three seconds in, so unlike the others this shot can vary from run to run.
if command -v xdotool >/dev/null; then
    rm -f "$settings/s.db"
    xvfb-run -a -s "-screen 0 720x1280x24" bash -c '"$0" play --fixed-step --mute --width 720 --height 1280 \
        --settings "$1" ${2:+--content "$2"} --level 24 --frames 4500 --screenshot "$3" >/dev/null & pid=$!
        sleep 3; xdotool mousemove 360 900 click 1; wait $pid' "$racer" "$settings/s.db" "$content" "$out/loss.png"
else
    echo "take-screenshots: no xdotool, so no loss shot" >&2
fi
echo "screenshots in $out"
