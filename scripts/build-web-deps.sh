#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, freetype, SDL2_ttf, SDL2_mixer,
# Box2D, SQLite, nlohmann-json, GNU libintl) to WebAssembly with Debian's emscripten, from the Debian source
# packages of this machine's release, offline once the sources are fetched.
#
#   ./scripts/build-web-deps.sh          prints the folder they are installed in (the prefix)
#
# Everything lives in one cache folder outside the source tree, $ZUZOD_WEB_DEPS or
# ${XDG_CACHE_HOME:-~/.cache}/zuzod-web: the sources (src/), the builds (build/) and the
# installed libraries (prefix/). A library is built again only when its Debian version or its
# recipe below changes; a warm cache costs a few seconds. Only the web build runs this: it
# installs emscripten and the tools it needs, never the play set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

cache="${ZUZOD_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zuzod-web}"
prefix="$cache/prefix"
jobs="${ZUZOD_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
mkdir -p "$cache/src" "$cache/build" "$prefix" "$cache/stamps"

say() { echo "build-web-deps: $*" >&2; }

# emscripten, dpkg-source to unpack the packages, tclsh to make SQLite's amalgamation.
./scripts/setup.sh emscripten dpkg-dev tcl >&2
# Debian's emscripten runs its optimiser through node modules it ships there.
export NODE_PATH=/usr/share/nodejs

# ---------------------------------------------------------------- sources

# apt-get source with a private list of deb-src entries for this release, so nothing in the
# machine's own apt configuration changes.
apt_dir="$cache/apt"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
# Once a run: source_dir runs in a subshell, so a file marks it.
apt_ready="$apt_dir/.ready-$$"
prepare_apt() {
  [ -f "$apt_ready" ] && return
  . /etc/os-release
  local release="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
  # The mirror the machine already uses, else Debian's own.
  local mirror
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
           grep -oE '^(URIs:|deb) +https?://[^ ]+/debian/?( |$)' | awk 'NR == 1 {print $2}' || true)
  mirror="${mirror:-http://deb.debian.org/debian}"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources.list.d/zuzod-web-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cat >>"$apt_dir/sources.list.d/zuzod-web-src.sources" <<EOF

Types: deb-src
URIs: ${mirror%/debian}/debian-security
Suites: $release-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  say "reading the source lists of $release"
  apt-get "${apt_opts[@]}" update -qq >/dev/null
  rm -f "$apt_dir"/.ready-*
  touch "$apt_ready"
}

# The unpacked source folder of a Debian source package, fetched the first time it is asked for.
source_dir() {
  local package=$1
  local found
  found=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | sort | tail -n1)
  if [ -z "$found" ]; then
    prepare_apt
    say "fetching the Debian source of $package"
    (cd "$cache/src" && apt-get "${apt_opts[@]}" source -qq "$package" >/dev/null 2>&1) ||
      { say "apt-get source $package failed"; exit 1; }
    found=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | sort | tail -n1)
  fi
  [ -n "$found" ] || { say "no unpacked source of $package in $cache/src"; exit 1; }
  echo "$found"
}

# ---------------------------------------------------------------- builds

# Runs "build_NAME SOURCE BUILD" unless the stamp says this source was built by this recipe.
build() {
  local name=$1 package=$2
  local src
  src=$(source_dir "$package")
  local recipe
  recipe=$({ declare -f cmake_web; declare -f "build_$name"; } | sha256sum | cut -c1-16)
  local stamp="$cache/stamps/$name"
  local want
  want="$(basename "$src") $recipe $(emcc --version | sed -n 1p | sha256sum | cut -c1-8)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
  say "building $name from $(basename "$src") (log: $cache/build/$name.log)"
  rm -rf "$cache/build/$name"
  mkdir -p "$cache/build/$name"
  if ! (cd "$cache/build/$name" && "build_$name" "$src") >"$cache/build/$name.log" 2>&1; then
    tail -n 30 "$cache/build/$name.log" >&2
    say "building $name failed; the whole log is $cache/build/$name.log"
    exit 1
  fi
  echo "$want" >"$stamp"
}

# Static libraries, release optimisation, no threads (the page runs without SharedArrayBuffer),
# found by CMake through the prefix.
cmake_web() {
  local src=$1
  shift
  emcmake cmake "$src" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build . -j"$jobs"
  cmake --install .
}

build_sdl2() {
  cmake_web "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_freetype() {
  cmake_web "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# SVG through nanosvg and PNG through stb and miniz, all inside SDL2_image.
build_sdl2_image() {
  cmake_web "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}

build_sdl2_ttf() {
  cmake_web "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

# The game mixes its own rendered sounds: no decoders beyond WAVE.
build_sdl2_mixer() {
  cmake_web "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

build_box2d() {
  cmake_web "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_nlohmann_json() {
  cmake_web "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# SQLite's amalgamation is generated by its own tools (built for this machine, with tclsh),
# then compiled alone for the browser. One connection at a time, no extensions loaded.
build_sqlite() {
  local src=$1
  "$src/configure" --disable-tcl >configure.log
  make sqlite3.c >make.log
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
  mkdir -p "$prefix/include" "$prefix/lib"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
}

# GNU gettext's runtime library (libintl, from gettext-runtime/intl of Debian's gettext source),
# so the page reads the same compiled catalogues the desktop's gettext does. Only the library is
# built and installed, no programs: emscripten's C library is not glibc, so the header names its
# calls libintl_gettext and so on, and nothing of the C library's own gettext is used.
build_libintl() {
  local src=$1
  # Debian's patches leave configure.ac and Makefile.am newer than what autoconf and automake made
  # of them; what they change there (Java, shared libraries' dependencies) is nothing this build
  # uses, so the files as shipped are marked up to date rather than made again with autotools.
  (cd "$src/gettext-runtime" && touch aclocal.m4 && touch configure config.h.in &&
     find . -name Makefile.in -exec touch {} +)
  emconfigure "$src/gettext-runtime/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --with-included-gettext --disable-threads --disable-java \
    --disable-csharp --disable-libasprintf --disable-openmp --disable-acl --disable-rpath \
    --disable-c++ --without-emacs --without-libiconv-prefix --without-libintl-prefix \
    CFLAGS="-O2" >configure.log &&
    emmake make -C intl -j"$jobs" >make.log &&
    emmake make -C intl install >install.log
}

build sdl2 libsdl2
build freetype freetype
build sdl2_image libsdl2-image
build sdl2_ttf libsdl2-ttf
build sdl2_mixer libsdl2-mixer
build box2d box2d
build nlohmann_json nlohmann-json3
build sqlite sqlite3
build libintl gettext

echo "$prefix"
