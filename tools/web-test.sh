#!/usr/bin/env bash
# Builds the browser version of the game and tests it, on a fresh Debian 12 machine too:
#   1. the wasm third-party libraries (tools/build-web-deps.sh, cached by package version),
#   2. the web preset (build/web: racer.html for the page, racer-node.js for node),
#   3. `racer sim --trace` under node against the native build, byte for byte, for a few seeds and skills; the
#      page's smaller copy of the content (tools/make-page-content.py) through `racer validate` and native races,
#   4. the page in Debian's Chromium with phone touch screens of 360x640 and 412x915 (tests/web/run.mjs),
#      screenshots in build/web/screenshots,
#   5. the autopilot's race of the page again in the native `racer play` (under xvfb-run when there is no
#      display), so that the page's frame times print beside the desktop's for the same race.
# Prints the raw and gzip sizes of the page's files. Ends with one "N passed, N failed" line over the trace
# comparisons, the size budget and the page checks; exits non-zero when anything failed.
#
# usage: tools/web-test.sh        (JOBS=N limits build parallelism; RACER_WEB_VIEWPORTS="360x640" for fewer phones)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
export NODE_PATH=/usr/share/nodejs

log() { printf '\n== %s\n' "$*"; }

# Debian's packages are installed only for commands that are missing: a node and npm already on PATH (say, from
# another vendor's nodejs package, which conflicts with Debian's npm) are used as they are.
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v pyftsubset >/dev/null || need+=(fonttools)  # the page ships an ASCII subset of the UI font
if [ ${#need[@]} -gt 0 ]; then
  log "installing ${need[*]}"
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi

log "wasm libraries"
JOBS=$jobs tools/build-web-deps.sh

log "web build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

log "native racer for the trace comparison"
if [ ! -x build/release/racer ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target racer
fi

log "racer sim traces: node vs native"
traces=$(mktemp -d)
trap 'rm -rf "$traces"' EXIT
trace_failures=0
trace_passes=0
for skill in 1 0.7; do
  for seed in 1 2 3; do
    build/release/racer sim --seed "$seed" --skill "$skill" --trace "$traces/native.txt" >"$traces/native.out"
    node --no-experimental-fetch build/web/racer-node.js sim --seed "$seed" --skill "$skill" \
      --trace "$traces/web.txt" >"$traces/web.out"
    if cmp -s "$traces/native.txt" "$traces/web.txt" && cmp -s "$traces/native.out" "$traces/web.out"; then
      echo "seed $seed skill $skill: identical ($(wc -l <"$traces/web.txt") frames) - $(cat "$traces/web.out")"
      trace_passes=$((trace_passes + 1))
    else
      echo "seed $seed skill $skill: DIFFERENT"
      cmp "$traces/native.txt" "$traces/web.txt" | head -1 || true
      trace_failures=$((trace_failures + 1))
    fi
  done
done

log "the page's copy of the content: valid, and the same races natively"
page_content=build/web/page-data/content
if build/release/racer validate "$page_content" >"$traces/validate.out" 2>&1; then
  echo "racer validate $page_content: clean"
  trace_passes=$((trace_passes + 1))
else
  echo "FAIL racer validate $page_content:"; head -20 "$traces/validate.out"
  trace_failures=$((trace_failures + 1))
fi
for seed in 1 2; do
  build/release/racer sim --seed "$seed" --trace "$traces/native.txt" >"$traces/native.out"
  build/release/racer sim --seed "$seed" --content "$page_content" --trace "$traces/page.txt" >"$traces/page.out"
  if cmp -s "$traces/native.txt" "$traces/page.txt" && cmp -s "$traces/native.out" "$traces/page.out"; then
    echo "seed $seed on the page's content: identical ($(wc -l <"$traces/page.txt") frames)"
    trace_passes=$((trace_passes + 1))
  else
    echo "FAIL seed $seed on the page's content: DIFFERENT"
    cmp "$traces/native.txt" "$traces/page.txt" | head -1 || true
    trace_failures=$((trace_failures + 1))
  fi
done

log "sizes (bytes, raw and gzip -9)"
total_raw=0 total_gz=0
for f in racer.wasm racer.js racer.data; do
  raw=$(stat -c %s "build/web/$f"); gz=$(gzip -9c "build/web/$f" | wc -c)
  total_raw=$((total_raw + raw)); total_gz=$((total_gz + gz))
  printf '%-11s %9d %9d\n' "$f" "$raw" "$gz"
done
printf '%-11s %9d %9d\n' total "$total_raw" "$total_gz"
# The page's download budget: wasm + js + data, gzip -9. It was 1.2 MB for one level; the campaign's 24 levels, the
# zone textures and the new sounds add about 120 KB of data, so it is 1.3 MB now. Raise it only with such a reason.
budget=1300000
size_failures=0
if [ "$total_gz" -gt "$budget" ]; then
  echo "FAIL the page is $total_gz bytes gzip, over the budget of $budget"
  size_failures=1
fi

# The autopilot's race of the page, replayed by the desktop game: whole 1/60 s frames, the same level and seed.
race_frames=1800
pixel_ratio=2  # tests/web/run.mjs's phones
desktop_run() {  # viewport -> the native run's closing lines, with the page's drawing-buffer size
  local w=$((${1%x*} * pixel_ratio)) h=$((${1#*x} * pixel_ratio))
  local run=(build/release/racer play --autopilot --level 1 --stats --frames "$race_frames" --no-vsync --gles --mute
    --width "$w" --height "$h" --settings "$traces/desktop-$1.db")
  if [ -n "${DISPLAY:-}" ]; then "${run[@]}"
  elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 ${w}x${h}x24" "${run[@]}"
  else echo "no display and no xvfb-run: the desktop's frame times are not measured"
  fi
}

log "page in Chromium"
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
passed=$trace_passes failed=$((trace_failures + size_failures))
for viewport in ${RACER_WEB_VIEWPORTS:-360x640 412x915}; do
  log "phone $viewport"
  RACER_WEB_VIEWPORT=$viewport RACER_WEB_RACE_FRAMES=$race_frames node tests/web/run.mjs build/web \
    | tee "$traces/page.out" || true
  sed -n 's/^page: //p' "$traces/page.out" >"$traces/page-$viewport.txt"
  desktop_run "$viewport" >"$traces/desktop-$viewport.txt" 2>&1 || echo "the desktop's run failed" >>"$traces/desktop-$viewport.txt"
  # The page and the desktop ran the same fixed-step race: the same result line, or the page's game differs.
  page_race=$(grep -E '^race [0-9]+: ' "$traces/page-$viewport.txt" | head -1 || true)
  desktop_race=$(grep -E '^race [0-9]+: ' "$traces/desktop-$viewport.txt" | head -1 || true)
  if [ -z "$desktop_race" ]; then
    echo "the desktop's run of the race printed no result:"; tail -3 "$traces/desktop-$viewport.txt"
    failed=$((failed + 1))
  elif [ "$page_race" = "$desktop_race" ]; then
    echo "ok   the page's race is the desktop's: $page_race"
    passed=$((passed + 1))
  else
    echo "FAIL the page's race '$page_race' is not the desktop's '$desktop_race'"
    failed=$((failed + 1))
  fi
  counts=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$traces/page.out" | tail -1)
  if [ -z "$counts" ]; then
    echo "FAIL the page test at $viewport ended without its summary"
    failed=$((failed + 1))
  else
    passed=$((passed + ${counts%% passed*}))
    rest=${counts#*passed, }
    failed=$((failed + ${rest%% failed*}))
  fi
done

log "frame times of the same race ($race_frames frames, level 1, autopilot): page vs desktop"
for viewport in ${RACER_WEB_VIEWPORTS:-360x640 412x915}; do
  echo "phone $viewport, page in Chromium (SwiftShader):"
  sed 's/^/  /' "$traces/page-$viewport.txt"
  echo "phone $viewport, desktop racer play at $((${viewport%x*} * pixel_ratio))x$((${viewport#*x} * pixel_ratio)):"
  grep -E '^(frames: |race [0-9]+: |renderer: |frame time |  of which: |draw calls |no display|the desktop)' \
    "$traces/desktop-$viewport.txt" | sed 's/^/  /' || true
done

echo
echo "web: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
