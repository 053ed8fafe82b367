#!/usr/bin/env bash
# Times the windowed game's frames for several racer binaries, taking turns, so machine load falls on all of them
# alike: each round runs every binary once on the same Level1 autopilot race from a fresh settings file and prints
# its frame-time and draw-call lines (llvmpipe under xvfb).
# Usage: tools/compare-frame-times.sh ROUNDS NAME=RACER_BINARY...
set -euo pipefail
rounds=$1
shift
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
for round in $(seq 1 "$rounds"); do
    for named in "$@"; do
        name=${named%%=*} racer=${named#*=}
        rm -f "$settings/s.db"
        out=$(xvfb-run -a -s "-screen 0 1280x900x24" "$racer" play --autopilot --frames 1200 --stats --level 1 \
            --mute --settings "$settings/s.db" 2>&1)
        echo "round $round $name load=$(cut -d' ' -f1 /proc/loadavg): $(grep -E 'frame time|of which|draw calls' <<<"$out" | tr '\n' ' ')"
    done
done
