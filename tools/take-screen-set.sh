#!/usr/bin/env bash
# Takes docs/screens-<moment>-<size>.png: the start, settings, HUD, tutorial, win, loss and free-roam screens at
# 720 x 1280, 1280 x 720, 540 x 1200 and notched (720 x 1280 with --safe-area 0,60,0,120), each from a fresh settings
# file and fixed 1/60 s frames. The settings panel and the loss need real clicks (xdotool) under Xvfb: the gear a
# second in, and one tap to start the last level with no steering, so the crew runs into obstacles until it is out of
# parts; those two can vary from run to run.
# Usage: tools/take-screen-set.sh RACER_BINARY OUT_DIR
set -euo pipefail
racer=$1 out=$2
command -v xdotool >/dev/null || { echo "take-screen-set: needs xdotool (apt-get install xdotool)" >&2; exit 1; }
mkdir -p "$out"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
shot() {  # file width height safe-area racer-play-arguments...
    local file=$1 w=$2 h=$3 safe=$4
    shift 4
    rm -f "$settings/s.db"
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$racer" play --fixed-step --mute --width "$w" --height "$h" \
        ${safe:+--safe-area "$safe"} --settings "$settings/s.db" --screenshot "$out/$file" "$@" >/dev/null
}
clicked() {  # file width height safe-area seconds x y racer-play-arguments...
    local file=$1 w=$2 h=$3 safe=$4 wait=$5 x=$6 y=$7
    shift 7
    rm -f "$settings/s.db"
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" bash -c '
        racer=$1 w=$2 h=$3 safe=$4 wait=$5 x=$6 y=$7 db=$8 file=$9; shift 9
        "$racer" play --fixed-step --mute --width "$w" --height "$h" ${safe:+--safe-area "$safe"} --settings "$db" \
            --screenshot "$file" "$@" >/dev/null & pid=$!
        sleep "$wait"; xdotool mousemove "$x" "$y" click 1; wait $pid' \
        _ "$racer" "$w" "$h" "$safe" "$wait" "$x" "$y" "$settings/s.db" "$out/$file" "$@"
}
for size in 720x1280 1280x720 540x1200 safe-720x1280; do
    w=720 h=1280 safe= top=0
    case $size in
        1280x720) w=1280 h=720 ;;
        540x1200) w=540 h=1200 ;;
        safe-720x1280) safe=0,60,0,120 top=120 ;;
    esac
    shot "screens-start-$size.png" $w $h "$safe" --frames 5
    shot "screens-hud-$size.png" $w $h "$safe" --autopilot --level 1 --frames 400
    shot "screens-win-$size.png" $w $h "$safe" --autopilot --level 1 --frames 1450
    [ "$size" = 720x1280 ] || [ "$size" = 1280x720 ] &&
        shot "screens-tutorial-$size.png" $w $h "$safe" --autopilot --level 1 --frames 60
    clicked "screens-settings-$size.png" $w $h "$safe" 2 70 $((62 + top)) --frames 400
    clicked "screens-loss-$size.png" $w $h "$safe" 3 $((w / 2)) $((h * 7 / 10)) --level 24 --frames 4500
done
shot screens-freeroam-720x1280.png 720 1280 "" --scene FreeRoam --autopilot --frames 300
echo "screens in $out"
