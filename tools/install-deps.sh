#!/usr/bin/env bash
# Installs the Debian 12 packages for playing (`install-deps.sh play`, the default) or for testing and CI
# (`install-deps.sh test`: the play packages and the test tools). Safe to run again.
set -euo pipefail
# Building and running the game: compiler, build tools, the engine's libraries, window, sound and font.
PLAY_PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libcurl4-openssl-dev libstb-dev
  libglfw3-dev libgl-dev libegl-dev libgl1-mesa-dri libopenal-dev fonts-dejavu-core
)
# The balance report's chart (racer balance).
PLAY_PACKAGES+=(libplplot-dev plplot-driver-cairo)
# Tests, benchmarks, the sanitizer and fuzzing runs, the format check, a display for window tests and a tapper for
# the screenshot script's loss shot.
TEST_PACKAGES=(
  git libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev clang-format ccache
  xvfb xauth xdotool
)
case "${1:-play}" in
  play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  test) PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: tools/install-deps.sh [play|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
