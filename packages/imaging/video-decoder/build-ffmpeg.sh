#!/bin/bash
# The FFmpeg part of the imaging kit's video decoder: its demuxers (mov, mpegts,
# mpegps, h264, hevc, mpegvideo), its h264, hevc and mpeg2video decoders and
# libswscale, from Debian's FFmpeg source package, compiled to WebAssembly with
# Debian's emscripten, LGPL parts only.
#
# Usage: build-ffmpeg.sh <out>: the static libraries and headers in
# <out>/ffmpeg/install, rebuilt only when this script changes.
set -euo pipefail
out=$(realpath -m "$1")
jobs=${JOBS:-$(nproc)}
mkdir -p "$out"

command -v emcc >/dev/null || { echo "error: emcc (Debian's emscripten package) is missing" >&2; exit 1; }

libs_stamp="$out/ffmpeg/.built-$(sha256sum "$0" | cut -c1-16)"
if [ ! -f "$libs_stamp" ]; then
  rm -rf "$out/ffmpeg" "$out/apt"
  apt="$out/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache"
  # A private source list: the machine's own apt configuration is left alone.
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
  opts=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update >/dev/null
  work="$apt/src"
  mkdir -p "$work"
  # apt-get source checks the package's signature and checksums against the archive.
  (cd "$work" && apt-get "${opts[@]}" source --download-only ffmpeg >/dev/null)
  dsc=$(find "$work" -maxdepth 1 -name 'ffmpeg_*.dsc' | head -1)
  [ -n "$dsc" ] || { echo "error: Debian's FFmpeg source did not download" >&2; exit 1; }
  (cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" src >/dev/null 2>&1 || dpkg-source -x "$(basename "$dsc")" src >/dev/null)
  [ -f "$work/src/configure" ] || { echo "error: Debian's FFmpeg source did not unpack" >&2; exit 1; }
  mkdir -p "$out/ffmpeg"
  mv "$work/src" "$out/ffmpeg/src"
  rm -rf "$apt"

  # Sources and configure's compile checks go straight to Emscripten's clang
  # with the flags emcc itself gives it (emcc --cflags): the same object
  # bytes, without starting emcc's Python for each of some 400 compiles.
  # Linking, and so configure's link checks, stays with emcc.
  cc="$out/ffmpeg/wasm-cc"
  printf '#!/bin/sh\nexec %s %s "$@"\n' "$(em-config LLVM_ROOT)/clang" "$(emcc --cflags)" >"$cc"
  chmod +x "$cc"
  cd "$out/ffmpeg/src"
  # LGPL parts only, nothing autodetected, no programs, no network, no
  # assembly; one thread (a worker decodes one stream at a time).
  emconfigure ./configure \
    --prefix="$out/ffmpeg/install" \
    --cc="$cc" --ld=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm \
    --target-os=none --arch=x86_32 --enable-cross-compile \
    --disable-gpl --disable-nonfree --disable-version3 \
    --disable-everything --disable-autodetect \
    --disable-programs --disable-doc --disable-network --disable-debug \
    --disable-asm --disable-inline-asm --disable-x86asm --disable-runtime-cpudetect \
    --disable-pthreads --disable-w32threads --disable-os2threads \
    --disable-avdevice --disable-avfilter --disable-swresample --disable-postproc \
    --disable-stripping \
    --enable-avcodec --enable-avformat --enable-avutil --enable-swscale \
    --enable-decoder=h264,hevc,mpeg2video \
    --enable-parser=h264,hevc,mpegvideo \
    --enable-demuxer=mov,mpegts,mpegps,h264,hevc,mpegvideo \
    --extra-cflags="-O3" >"$out/ffmpeg/configure.log" 2>&1 \
    || { tail -30 "$out/ffmpeg/configure.log" >&2; exit 1; }
  emmake make -j "$jobs" >"$out/ffmpeg/make.log" 2>&1 || { tail -40 "$out/ffmpeg/make.log" >&2; exit 1; }
  emmake make install >>"$out/ffmpeg/make.log" 2>&1
  touch "$libs_stamp"
fi

