#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's source packages
# with emscripten, all with -pthread, into .web/prefix of the checkout.
#   scripts/web/build-deps.sh [--jobs N] [--bench]
# --bench adds Google Benchmark, for the benchmarks under node (scripts/web-bench.sh).
# A library whose stamp file exists is not built again; delete .web/ to start over.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=4
bench=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --bench) bench=1; shift ;;
    *) echo "build-deps.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

web=$PWD/.web
src=$web/src
prefix=$web/prefix
mkdir -p "$src" "$prefix/lib" "$prefix/include" "$web/stamps"
# Debian's nodejs looks in /usr/share/nodejs by itself; another node needs the hint
# to find the acorn that emscripten's optimiser loads.
export NODE_PATH=/usr/share/nodejs
export CFLAGS="-O2 -pthread" CXXFLAGS="-O2 -pthread" LDFLAGS="-pthread"

unpack() { # unpack SOURCE-PACKAGE -> prints the unpacked folder
  local package=$1
  if ! compgen -G "$src/${package}_*.orig.tar.*" >/dev/null; then
    (cd "$src" && apt-get source -qq --download-only "$package" >&2) || return 1
  fi
  local dsc
  dsc=$(ls "$src/${package}"_*.dsc | head -1)
  local dir="$src/$package"
  if [[ ! -d $dir ]]; then
    dpkg-source --no-check --no-copy --skip-patches -x "$dsc" "$dir" >&2 || return 1
  fi
  echo "$dir"
}

built() { [[ -f $web/stamps/$1 ]]; }
mark() { touch "$web/stamps/$1"; echo "build-deps.sh: $1 built" >&2; }

# Configure checks only compile: an emscripten link takes seconds each.
cmake_lib() { # cmake_lib NAME SOURCE-DIR [cmake options...]
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$web/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY "$@" >"$web/build/$name.log" 2>&1
  cmake --build "$web/build/$name" -j "$jobs" >>"$web/build/$name.log" 2>&1
  cmake --install "$web/build/$name" >>"$web/build/$name.log" 2>&1
}

mkdir -p "$web/build"

if ! built zstd; then
  dir=$(unpack libzstd)
  emmake make -C "$dir/lib" -j "$jobs" libzstd.a ZSTD_LEGACY_SUPPORT=0 ZSTD_NO_ASM=1 >"$web/build/zstd.log" 2>&1
  cp "$dir/lib/libzstd.a" "$prefix/lib/"
  cp "$dir/lib/zstd.h" "$dir/lib/zdict.h" "$dir/lib/zstd_errors.h" "$prefix/include/"
  mark zstd
fi

if ! built sqlite3; then
  dir=$(unpack sqlite3)
  # The amalgamation is made from the source tree (needs tclsh), then compiled alone.
  mkdir -p "$web/build/sqlite3"
  (cd "$web/build/sqlite3" && "$dir/configure" --disable-tcl --disable-readline >config.log 2>&1 &&
    make sqlite3.c >make.log 2>&1)
  # No WAL: its shared-memory file has no place in the browser, and with a
  # rollback journal the store is whole whenever the page copies it to IndexedDB.
  emcc $CFLAGS -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_OMIT_WAL \
    -c "$web/build/sqlite3/sqlite3.c" -o "$web/build/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$web/build/sqlite3/sqlite3.o"
  cp "$web/build/sqlite3/sqlite3.h" "$web/build/sqlite3/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$web/build/sqlite3/sqlite3.h" "$prefix/include/"
  mark sqlite3
fi

if ! built freetype; then
  dir=$(unpack freetype)
  cmake_lib freetype "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if ! built sdl2; then
  dir=$(unpack libsdl2)
  # The configure checks only compile, and emscripten's headers declare
  # pthread_setname_np without a library that defines it.
  cmake_lib sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DHAVE_PTHREAD_SETNAME_NP=OFF
  mark sdl2
fi

if ! built sdl2_mixer; then
  dir=$(unpack libsdl2-mixer)
  # Sounds are WAV: every codec stays off.
  cmake_lib sdl2_mixer "$dir" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  mark sdl2_mixer
fi

if ! built crypto; then
  dir=$(unpack openssl)
  # Only libcrypto, for the save cipher: no assembly, sockets, engines or programs.
  (cd "$dir" && emconfigure ./Configure linux-generic32 no-asm no-shared no-tests no-dso no-engine \
      no-afalgeng no-async no-sock no-ui-console no-secure-memory --prefix="$prefix" --libdir=lib \
      CC=emcc AR=emar RANLIB=emranlib >"$web/build/openssl.log" 2>&1 &&
    # emconfigure's environment leaves a cross-compile prefix that turns emcc into "ememcc".
    sed -i 's|^CROSS_COMPILE=.*$|CROSS_COMPILE=|' Makefile &&
    emmake make -j "$jobs" build_generated libcrypto.a >>"$web/build/openssl.log" 2>&1 &&
    cp libcrypto.a "$prefix/lib/" && mkdir -p "$prefix/include/openssl" && cp include/openssl/*.h "$prefix/include/openssl/")
  mark crypto
fi

# Recast/Detour: bookworm's archive no longer serves recastnavigation's source
# files, so they come from unstable through an apt list of .web/ alone (the
# system's sources stay as they are). apt checks each file against the signed
# index, and Debian's patches are applied as dpkg-source would; only the
# libraries are built.
recast_source() { # -> prints the unpacked folder
  local dir=$src/recastnavigation
  if [[ -f $dir/.unpacked ]]; then echo "$dir"; return; fi
  local apt=$web/apt
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$src/recast-files"
  cat >"$apt/parts/unstable-src.sources" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: unstable
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  local opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
  apt-get "${opts[@]}" update -qq >&2 || return 1
  # The .dsc alone may be missing from the pool; the tarballs are what is built.
  (cd "$src/recast-files" && apt-get "${opts[@]}" source -qq --download-only recastnavigation >&2) || true
  local orig debian
  orig=$(ls "$src"/recast-files/recastnavigation_*.orig.tar.* 2>/dev/null | tail -1)
  debian=$(ls "$src"/recast-files/recastnavigation_*.debian.tar.* 2>/dev/null | tail -1)
  [[ -n $orig && -n $debian ]] || return 1
  local file sum
  for file in "$orig" "$debian"; do
    sum=$(sha256sum "$file" | cut -d' ' -f1)
    if ! apt-cache "${opts[@]}" showsrc recastnavigation | grep -q " $sum .* $(basename "$file")\$"; then
      echo "build-deps.sh: $(basename "$file") does not match Debian's index" >&2
      return 1
    fi
  done
  rm -rf "$dir" && mkdir -p "$dir"
  tar -xf "$orig" -C "$dir" --strip-components=1
  tar -xf "$debian" -C "$dir"
  local patch
  while read -r patch; do
    [[ -z $patch || $patch == \#* ]] && continue
    patch -d "$dir" -p1 -s -f --no-backup-if-mismatch <"$dir/debian/patches/$patch" >&2 || return 1
  done <"$dir/debian/patches/series"
  touch "$dir/.unpacked"
  echo "$dir"
}

if ! built recast; then
  if ! dir=$(recast_source); then
    echo "build-deps.sh: Debian's recastnavigation source could not be fetched" >&2
    exit 1
  fi
  cmake_lib recast "$dir" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  mkdir -p "$prefix/include/recastnavigation"
  cp "$dir"/{Recast,Detour,DetourCrowd}/Include/*.h "$prefix/include/recastnavigation/"
  mark recast
fi

if [[ $bench -eq 1 ]] && ! built benchmark; then
  dir=$(unpack benchmark)
  cmake_lib benchmark "$dir" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_INSTALL=ON
  mark benchmark
fi

# Debian's header-only libraries, seen through the prefix so that no other
# host header is in reach of the compiler.
for dir in glm nlohmann CLI tweeny stb spdlog fmt; do
  ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
done
for header in stb_image.h stb_image_write.h; do ln -sfn "/usr/include/stb/$header" "$prefix/include/$header"; done

echo "build-deps.sh: the libraries are in $prefix" >&2
