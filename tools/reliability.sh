#!/usr/bin/env bash
# Reliability checks, run by .ci/run after the sanitizer tests (both builds must exist):
#  (a) determinism: traces of seeds 1..5 at skills 1 and 0.7, hashed, equal in the release and sanitizer builds and
#      to tests/determinism/trace-hashes.txt;
#  (b) kill -9 loops on the settings store, during recovery and during writes;
#  (c) a soak: peak memory of a long `racer sim --races` run against a short one;
#  (d) the broken-content table: every case through `racer validate` and `racer sim` exits 1 naming its file.
# Usage: tools/reliability.sh                      all checks
#        tools/reliability.sh --update-trace-hashes rewrite the committed hashes from the release build, on purpose,
#                                                   when a change is meant to alter races
# RACER_RELEASE_DIR / RACER_SANITIZE_DIR name other build folders (default build/release, build/sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
release=${RACER_RELEASE_DIR:-build/release}
sanitize=${RACER_SANITIZE_DIR:-build/sanitize}
hashes=tests/determinism/trace-hashes.txt
seeds="1 2 3 4 5"
skills="1 0.7"
kill_trials=${RACER_KILL_TRIALS:-30}
short_races=20
long_races=300
# Peak resident memory may grow this much from the short to the long soak run before it counts as a leak.
rss_bound_kb=8192
step_timeout=60

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$SECONDS
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One line per seed and skill: "<skill> <seed> <sha256 of the trace> <sha256 of the race line>".
trace_hashes() {
  local racer=$1
  for skill in $skills; do for seed in $seeds; do
    timeout "$step_timeout" "$racer" sim --seed "$seed" --skill "$skill" --trace "$work/t.jsonl" > "$work/r.txt"
    echo "$skill $seed $(sha256sum < "$work/t.jsonl" | cut -c1-64) $(sha256sum < "$work/r.txt" | cut -c1-64)"
  done; done
}

if [ "${1:-}" = "--update-trace-hashes" ]; then
  mkdir -p "$(dirname "$hashes")"
  {
    echo "# <skill> <seed> <sha256 of the --trace file> <sha256 of the race line> for 'racer sim --seed N --skill X'."
    echo "# Checked by tools/reliability.sh in CI. A change meant to alter races updates it with:"
    echo "#   tools/reliability.sh --update-trace-hashes"
    trace_hashes "$release/racer"
  } > "$hashes"
  echo "wrote $hashes"
  exit 0
fi

for binary in "$release/racer" "$sanitize/racer" "$release/tests/racer_tests"; do
  [ -x "$binary" ] || { echo "reliability: $binary is missing; build the release and sanitize presets first"; exit 2; }
done

echo "-- (a) determinism: seeds $seeds at skills $skills"
trace_hashes "$release/racer" > "$work/release.txt"
trace_hashes "$sanitize/racer" > "$work/sanitize.txt"
runs=$(wc -l < "$work/release.txt")
if ! diff "$work/release.txt" "$work/sanitize.txt" > "$work/diff.txt"; then
  fail "release and sanitizer builds race differently:"; cat "$work/diff.txt"
fi
if ! diff <(grep -v '^#' "$hashes") "$work/release.txt" > "$work/diff.txt"; then
  fail "traces differ from $hashes (if the change is meant to alter races: tools/reliability.sh --update-trace-hashes):"
  cat "$work/diff.txt"
fi
echo "determinism: $runs runs per build, 2 builds, compared with $hashes"

echo "-- (b) kill -9 on the settings store ($kill_trials kills during recovery, $kill_trials during writes)"
if RACER_RECOVERY_KILL_TRIALS=$kill_trials timeout 300 "$release/tests/racer_tests" \
     --gtest_filter='SqliteSettingsStoreRecovery.AKill*' > "$work/kill.txt" 2>&1; then
  grep -E '^(recovery|write) kill trials' "$work/kill.txt"
else
  grep -E '^(recovery|write) kill trials|Failure|FAILED' "$work/kill.txt" || tail -n 20 "$work/kill.txt"
  fail "settings store kill trials"
fi

echo "-- (c) soak: peak memory of $short_races races against $long_races races"
peak_kb() {
  /usr/bin/time -v "$release/racer" sim --races "$1" > /dev/null 2> "$work/time.txt"
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt"
}
short_kb=$(peak_kb "$short_races")
long_kb=$(peak_kb "$long_races")
growth_kb=$((long_kb - short_kb))
echo "soak: peak RSS ${short_kb} KB after $short_races races, ${long_kb} KB after $long_races races," \
     "growth ${growth_kb} KB (bound ${rss_bound_kb} KB)"
[ "$growth_kb" -le "$rss_bound_kb" ] || fail "memory grew by ${growth_kb} KB over $long_races races"

echo "-- (d) broken content through validate and sim"
# Each case copies content/ and breaks one thing; "<case> <file the error must name>".
break_content() {
  local dir=$1 case=$2
  case $case in
    truncated-scene) head -c 2000 content/scenes/Level1.scene.json > "$dir/scenes/Level1.scene.json" ;;
    binary-scene) head -c 4096 /dev/urandom > "$dir/scenes/Level1.scene.json" ;;
    empty-asset) : > "$dir/assets/race/GameConfigs.asset.json" ;;
    missing-asset) rm "$dir/assets/race/GameConfigs.asset.json" ;;
    missing-project) rm "$dir/project.json" ;;
    wrong-type) sed -i 's/"format": 1/"format": "one"/' "$dir/assets/race/GameManager.asset.json" ;;
    unknown-component) sed -i '0,/"type": "[A-Za-z]*"/s//"type": "Hovercraft"/' "$dir/scenes/Level1.scene.json" ;;
    deep-nesting) { printf '{"format": 1, "name": "Level1", "objects": '; head -c 200000 /dev/zero | tr '\0' '['; } \
                    > "$dir/scenes/Level1.scene.json" ;;
    oversized-file) truncate -s 17M "$dir/assets/race/GameConfigs.asset.json" ;;
    link-outside) rm "$dir/assets/race/GameConfigs.asset.json"
                  ln -s /etc/hostname "$dir/assets/race/GameConfigs.asset.json" ;;
    pool-amount) sed -i 's/"amount": [0-9]*/"amount": 2000000000/' "$dir/templates/vehicle/TirePool.template.json" ;;
    pool-amount-negative) sed -i 's/"amount": [0-9]*/"amount": -5/' "$dir/templates/vehicle/TirePool.template.json" ;;
    spline-points) edit_json "$dir/scenes/Level1.scene.json" '
def walk(o):
    if isinstance(o, dict):
        if o.get("type") == "SplinePath": o["fields"]["points"] = o["fields"]["points"] * 25000
        for v in o.values(): walk(v)
    elif isinstance(o, list):
        for v in o: walk(v)
walk(doc)' ;;
    empty-scene-list) perl -0pi -e 's/"scenes":\s*\[[^\]]*\]/"scenes": []/s' "$dir/project.json" ;;
    audio-missing) sed -i 's/"file": "[^"]*"/"file": "nope.wav"/' "$dir/assets/audio/Crash.asset.json" ;;
    audio-outside) sed -i 's|"file": "[^"]*"|"file": "../../project.json"|' "$dir/assets/audio/Crash.asset.json" ;;
    animator-default) sed -i 's/"defaultState": "Idle"/"defaultState": "Idel"/' \
                        "$dir/assets/vehicle/animation/CrewAnimator.asset.json" ;;
    variable-min-max) echo '{"format": 1, "type": "FloatVariable",
                        "fields": {"_isClamped": true, "_minClampedValue": 5, "_maxClampedValue": 1}}' \
                        > "$dir/assets/race/TopSpeed.asset.json" ;;
    abstract-component) edit_json "$dir/scenes/Level1.scene.json" 'doc["objects"][0].setdefault("components", []).append({"type": "Graphic"})' ;;
    duplicate-key) sed -i '0,/"format": 1,/s//"format": 1, "format": 1,/' "$dir/assets/race/GameConfigs.asset.json" ;;
    broken-template) sed -i '0,/"asset": "race\/GameConfigs"/s//"asset": "race\/GameConfig"/' \
                       "$dir/templates/vehicle/ObstacleCone.template.json" ;;
  esac
}
# Rewrites a JSON file with a Python statement on `doc`.
edit_json() {
  python3 -c "import json, sys
doc = json.load(open(sys.argv[1]))
exec(sys.argv[2])
json.dump(doc, open(sys.argv[1], 'w'))" "$1" "$2"
}
broken_cases="truncated-scene:Level1.scene.json binary-scene:Level1.scene.json empty-asset:GameConfigs.asset.json
missing-asset:GameConfigs missing-project:project.json wrong-type:GameManager.asset.json
unknown-component:Level1.scene.json deep-nesting:Level1.scene.json oversized-file:GameConfigs.asset.json
link-outside:GameConfigs.asset.json pool-amount:TirePool.template.json pool-amount-negative:TirePool.template.json
spline-points:Level1.scene.json empty-scene-list:project.json audio-missing:Crash.asset.json audio-outside:Crash.asset.json
animator-default:CrewAnimator.asset.json variable-min-max:TopSpeed.asset.json abstract-component:Level1.scene.json
duplicate-key:GameConfigs.asset.json broken-template:ObstacleCone.template.json"
broken_runs=0
for entry in $broken_cases; do
  case=${entry%%:*} named=${entry#*:}
  dir="$work/content-$case"
  cp -r content "$dir"
  break_content "$dir" "$case"
  for command in "validate $dir" "sim --content $dir"; do
    broken_runs=$((broken_runs + 1))
    set +e
    # shellcheck disable=SC2086
    timeout "$step_timeout" "$release/racer" $command > "$work/out.txt" 2>&1
    code=$?
    set -e
    if [ $code -eq 124 ]; then fail "$case: 'racer ${command%% *}' hung (killed after ${step_timeout} s)"
    elif [ $code -ge 128 ]; then fail "$case: 'racer ${command%% *}' crashed (exit $code)"; tail -n 3 "$work/out.txt"
    elif [ $code -ne 1 ]; then fail "$case: 'racer ${command%% *}' exited $code instead of 1"; tail -n 3 "$work/out.txt"
    elif ! grep -qF "$named" "$work/out.txt"; then
      fail "$case: 'racer ${command%% *}' does not name $named"; head -c 600 "$work/out.txt"; echo
    fi
    # A broken template is reported in its own file; each file that uses it says so once, whatever it instantiates.
    if [ "$case" = broken-template ] && [ "$(grep -c 'Level1.scene.json' "$work/out.txt")" -gt 1 ]; then
      fail "$case: 'racer ${command%% *}' reports the template's users more than once"; head -c 600 "$work/out.txt"; echo
    fi
  done
  rm -rf "$dir"
done
echo "broken content: $(echo $broken_cases | wc -w) cases, $broken_runs runs"

echo "reliability: $((SECONDS - started)) s, $failures failure(s)"
[ "$failures" -eq 0 ]
