#!/usr/bin/env bash
# Builds the game's third-party libraries for WebAssembly from Debian's source packages into one prefix:
# Bullet, the SQLite amalgamation, the stb implementations, and the headers with CMake configs of nlohmann-json
# and CLI11.
# The prefix is named after the package versions, so a second run with the same versions does nothing;
# build/web-deps/current points at the prefix in use (the web preset reads it from there).
# Installs what it lacks with apt-get (emscripten, a deb-src entry, tcl, the build tools) on a fresh Debian 12.
#
# usage: tools/build-web-deps.sh        (JOBS=N to limit the build's parallelism; default: the number of cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps_root=${RACER_WEB_DEPS_ROOT:-$root/build/web-deps}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs  # emscripten's tools need acorn from Debian's node modules

log() { printf 'build-web-deps: %s\n' "$*" >&2; }

apt_install() {
  local missing=()
  for pkg in "$@"; do dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  if [ -z "${apt_updated:-}" ]; then apt-get update -q >&2; apt_updated=1; fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# Source entries: a copy of the binary entries with Types: deb-src, so that `apt-get source` works.
ensure_source_entries() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  log "adding deb-src entries"
  local src=/etc/apt/sources.list.d/debian.sources
  [ -f "$src" ] || { log "no $src to copy the source entries from"; exit 1; }
  sed 's/^Types: deb$/Types: deb-src/' "$src" > /etc/apt/sources.list.d/racer-deb-src.sources
  apt-get update -q >&2
  apt_updated=1
}

# The source version apt would fetch for a source package (first entry = the candidate).
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ && !v {v = $2} END {print v}' || true
}

apt_install emscripten tcl dpkg-dev make gcc cmake ninja-build nlohmann-json3-dev libcli11-dev ca-certificates
ensure_source_entries
bullet_v=$(source_version bullet)
sqlite_v=$(source_version sqlite3)
stb_v=$(source_version libstb)
if [ -z "$bullet_v" ] || [ -z "$sqlite_v" ] || [ -z "$stb_v" ]; then
  apt-get update -q >&2
  bullet_v=$(source_version bullet); sqlite_v=$(source_version sqlite3); stb_v=$(source_version libstb)
fi
[ -n "$bullet_v" ] && [ -n "$sqlite_v" ] && [ -n "$stb_v" ] || { log "apt knows no source of bullet, sqlite3 or stb"; exit 1; }
json_v=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
cli11_v=$(dpkg-query -W -f='${Version}' libcli11-dev)
emsdk_v=$(dpkg-query -W -f='${Version}' emscripten)

# What the SQLite build leaves out; the prefix's name carries the recipe's revision, so a changed recipe rebuilds.
sqlite_omit="-DSQLITE_OMIT_JSON -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
  -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_GET_TABLE \
  -DSQLITE_DEFAULT_MEMSTATUS=0"
recipe=2
name="bullet-${bullet_v}_sqlite3-${sqlite_v}_stb-${stb_v}_json-${json_v}_cli11-${cli11_v}_emscripten-${emsdk_v}_recipe-${recipe}"
name=${name//[:~]/_}
prefix=$deps_root/$name
if [ -f "$prefix/.complete" ]; then
  ln -sfn "$name" "$deps_root/current"
  log "up to date: $prefix"
  echo "$prefix"
  exit 0
fi

log "building $name"
work=$deps_root/work
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/share/cmake"
cd "$work"
# apt-get source runs as the unprivileged _apt user when it can; a root-owned folder is fine for it to unpack into.
apt-get source -q "bullet=$bullet_v" "sqlite3=$sqlite_v" "libstb=$stb_v" >"$work/source.log" 2>&1 \
  || { cat "$work/source.log" >&2; exit 1; }

# Bullet: only the three libraries the game links, plus soft bodies (CMake's FindBullet requires them).
bullet_src=$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -1)
emcmake cmake -S "$bullet_src" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-Os" -DCMAKE_C_FLAGS="-Os" \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF -DUSE_GLUT=OFF >"$work/bullet-configure.log" 2>&1 \
  || { cat "$work/bullet-configure.log" >&2; exit 1; }
cmake --build "$work/bullet-build" -j "$jobs" --target BulletCollision BulletDynamics BulletSoftBody LinearMath >&2
find "$work/bullet-build" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
(cd "$bullet_src/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)

# SQLite: Debian's source has no amalgamation; its makefile generates one (with tclsh).
sqlite_src=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
mkdir -p "$work/sqlite-build"
(cd "$work/sqlite-build" && "$sqlite_src/configure" --disable-tcl >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1) \
  || { cat "$work/sqlite-build/configure.log" "$work/sqlite-build/make.log" >&2 2>/dev/null; exit 1; }
# Without the parts the game never calls (SQL JSON functions, UTF-16 and deprecated APIs, shared cache, progress
# callbacks, statement completion, column declared types, get_table): the same files and SQL, less to download.
emcc -Os -c "$work/sqlite-build/sqlite3.c" -o "$work/sqlite-build/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION $sqlite_omit
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-build/sqlite3.o"
cp "$work/sqlite-build/sqlite3.h" "$work/sqlite-build/sqlite3ext.h" "$prefix/include/" 2>/dev/null \
  || cp "$work/sqlite-build/sqlite3.h" "$prefix/include/"

# stb: header-only; the implementations the game uses go into one library, found through stb.pc as natively.
stb_src=$(find "$work" -maxdepth 1 -type d -name 'libstb-*' | head -1)
mkdir -p "$prefix/include/stb" "$work/stb-build"
cp "$stb_src"/*.h "$prefix/include/stb/"
cat >"$work/stb-build/stb_impl.c" <<'EOF'
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
EOF
emcc -Os -c "$work/stb-build/stb_impl.c" -I"$prefix/include/stb" -o "$work/stb-build/stb_impl.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb-build/stb_impl.o"
cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=\${pcfiledir}/../..
Name: stb
Description: stb single-file libraries, implementations built for WebAssembly
Version: $stb_v
Cflags: -I\${prefix}/include/stb
Libs: -L\${prefix}/lib -lstb
EOF

# nlohmann-json: header-only; its headers and CMake package as Debian installs them.
cp -r /usr/include/nlohmann "$prefix/include/"
json_cmake=$(dirname "$(dpkg -L nlohmann-json3-dev | grep '/nlohmann_jsonConfig.cmake$' | head -1)")
cp -r "$json_cmake" "$prefix/share/cmake/"
# CLI11: header-only as well.
cp -r /usr/include/CLI "$prefix/include/"
cli11_cmake=$(dirname "$(dpkg -L libcli11-dev | grep '/CLI11Config.cmake$' | head -1)")
cp -r "$cli11_cmake" "$prefix/share/cmake/"

rm -rf "$work"
touch "$prefix/.complete"
ln -sfn "$name" "$deps_root/current"
log "built $prefix"
echo "$prefix"
