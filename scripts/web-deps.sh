#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, Bullet, SQLite) to WebAssembly from Debian's own source
# packages. Nothing comes from an emscripten port or any other download: `apt-get source` fetches the sources
# through a private apt configuration of this script's own (the machine's apt sources are never touched), into
# a cache inside the build tree. Once built, the libraries are reused until a source package changes.
#
#   scripts/web-deps.sh [--update] CACHE_DIR
#
# CACHE_DIR/prefix holds the headers, the static libraries and their pkg-config files; CACHE_DIR/versions.txt
# names the source package versions built. Without --update the sources already fetched are used and no
# network is needed. With --update the private package lists are refreshed, and a source package that Debian
# now serves in a later version (a point release, a security update) is fetched and built again.
set -euo pipefail

update=0
if [ "${1:-}" = "--update" ]; then update=1; shift; fi
cache=${1:?usage: web-deps.sh [--update] CACHE_DIR}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

# emcc finds its JavaScript helpers (acorn) among Debian's node modules, whatever node is first on PATH.
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-4}

# The source packages, in the order they are built.
packages=(libsdl2 bullet sqlite3)

apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")

private_apt() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat > "$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
  if [ $update = 1 ] || [ -z "$(ls -A "$apt_dir/lists" 2>/dev/null | grep -v partial)" ]; then
    echo "web-deps: refreshing the source package lists (private to $apt_dir)"
    apt-get "${apt_opts[@]}" update -qq
  fi
}

# The version Debian serves now of a source package (the newest of the three suites).
served_version() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# The folder of the unpacked source of a package, fetching it when the cache has no copy of `version`.
fetch() {
  local pkg=$1 version=$2 dir=$cache/src/$1-$2
  if [ ! -f "$dir/.unpacked" ]; then
    echo "web-deps: fetching the Debian source of $pkg $version" >&2
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$pkg=$version" >/dev/null)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

prefix=$cache/prefix
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"

build_libsdl2() {
  local src=$1 out=$cache/build/libsdl2
  # No threads (the page runs on the main thread), no SDL test library; the emscripten video, events and
  # audio drivers are SDL's own.
  emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$out.log" 2>&1 ||
    { tail -30 "$out.log"; return 1; }
  cmake --build "$out" -j"$jobs" >>"$out.log" 2>&1 && cmake --install "$out" >>"$out.log" 2>&1 ||
    { tail -30 "$out.log"; return 1; }
}

build_bullet() {
  local src=$1 out=$cache/build/bullet
  emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
    -DINSTALL_CMAKE_FILES=OFF >"$out.log" 2>&1 || { tail -30 "$out.log"; return 1; }
  cmake --build "$out" -j"$jobs" --target BulletCollision BulletDynamics LinearMath >>"$out.log" 2>&1 ||
    { tail -30 "$out.log"; return 1; }
  local lib
  for lib in BulletCollision BulletDynamics LinearMath; do
    cp "$(find "$out" -name "lib$lib.a" | head -1)" "$prefix/lib/"
  done
  rm -rf "$prefix/include/bullet" && mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  cat > "$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet physics, built for the browser from Debian's source package
Version: ${2}
Cflags: -I\${prefix}/include/bullet
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
PC
}

build_sqlite3() {
  local src=$1 out=$cache/build/sqlite3
  # The source package carries no amalgamation: its own makefile makes one (with tclsh), on the host.
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$src/configure" --disable-tcl >"$out.log" 2>&1 && make sqlite3.c >>"$out.log" 2>&1) ||
    { tail -30 "$out.log"; return 1; }
  # One thread, no extensions loaded at run time, no WAL: the page keeps the store as one file that it copies
  # to the browser's storage after each write.
  emcc -O2 -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$out.log" 2>&1 || { tail -30 "$out.log"; return 1; }
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$prefix/include/"
  cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: sqlite3
Description: SQLite, built for the browser from Debian's source package
Version: ${2}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lsqlite3
PC
}

versions=$cache/versions.txt
touch "$versions"
need_apt=$update
for pkg in "${packages[@]}"; do grep -q "^$pkg " "$versions" || need_apt=1; done
[ $need_apt = 1 ] && private_apt

for pkg in "${packages[@]}"; do
  built=$(awk -v p="$pkg" '$1 == p {print $2}' "$versions")
  want=$built
  if [ $need_apt = 1 ]; then
    want=$(served_version "$pkg")
    [ -n "$want" ] || { echo "web-deps: Debian serves no source package $pkg" >&2; exit 1; }
  fi
  if [ "$want" = "$built" ] && [ -f "$cache/build/$pkg.done" ]; then continue; fi
  src=$(fetch "$pkg" "$want")
  echo "web-deps: building $pkg $want for the browser"
  rm -f "$cache/build/$pkg.done" && mkdir -p "$cache/build"
  "build_$pkg" "$src" "$want"
  touch "$cache/build/$pkg.done"
  grep -v "^$pkg " "$versions" > "$versions.new" || true
  echo "$pkg $want" >> "$versions.new" && mv "$versions.new" "$versions"
done
echo "web-deps: $(tr '\n' ' ' < "$versions")"
