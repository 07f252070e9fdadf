#!/bin/bash
# Builds the imaging kit's video decoder, <out>/zelvideo.js + zelvideo.wasm:
# FFmpeg's libraries to WebAssembly (build-ffmpeg.sh, cached in <out>/ffmpeg
# until that script changes) linked with our small C API (zel_video.c).
#
# Usage: build.sh <out>
set -euo pipefail
out=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
"$here/build-ffmpeg.sh" "$out"
# Emscripten's JavaScript tools use Debian's node-acorn, in Debian's Node.js
# module folder, which a Node.js from elsewhere on PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Relinked when the C API, this script or the FFmpeg build changes.
api_stamp="$out/.linked-$(cat "$0" "$here/build-ffmpeg.sh" "$here/zel_video.c" "$here/key_frames.h" "$here/key_frames.c" "$here/h264_sps.h" "$here/h264_sps.c" "$here/read_span.js" "$here/zelvideo.d.ts" | sha256sum | cut -c1-16)"
if [ ! -f "$api_stamp" ] || [ ! -f "$out/zelvideo.wasm" ]; then
  rm -f "$out"/.linked-*
  inst="$out/ffmpeg/install"
  # ASYNCIFY lets the demuxer's read callback wait for the page to send a
  # span of the file, so the stream is never held whole in memory.
  # Only the demuxers' functions (libavformat) and our API wait for a span;
  # the decoders, swscale and libavutil never call back into a read. Left to
  # ASYNCIFY's own analysis, every function of theirs that calls through a
  # pointer would be instrumented (the whole H.264 decoder): they are named
  # here as functions that never suspend. A name libavformat also defines
  # stays instrumented.
  never_suspend="$out/never-suspend.txt"
  for lib in avcodec swscale avutil avformat; do
    emnm --defined-only "$inst/lib/lib$lib.a" 2>/dev/null | awk '$2 ~ /^[Tt]$/ { print $3 }' | sort -u >"$out/functions-$lib.txt"
  done
  sort -u "$out/functions-avcodec.txt" "$out/functions-swscale.txt" "$out/functions-avutil.txt" \
    | comm -23 - "$out/functions-avformat.txt" | grep -v '^zv_' >"$never_suspend"
  rm -f "$out"/functions-*.txt
  # -msimd128: our own loops (the RGBA conversion) use WebAssembly SIMD, which
  # WebKitGTK 2.50, Chromium and Node 20 all run; FFmpeg's libraries are built
  # without it.
  [ -s "$never_suspend" ] || { echo "error: no function names read from FFmpeg's libraries" >&2; exit 1; }
  emcc -O3 -msimd128 -I"$inst/include" "$here/zel_video.c" "$here/key_frames.c" "$here/h264_sps.c" \
    "$inst/lib/libavformat.a" "$inst/lib/libavcodec.a" "$inst/lib/libswscale.a" "$inst/lib/libavutil.a" \
    -o "$out/zelvideo.js" \
    -s MODULARIZE=1 -s EXPORT_NAME=createZelVideo -s ENVIRONMENT=web,worker \
    -s ALLOW_MEMORY_GROWTH=1 -s INITIAL_MEMORY=33554432 -s MAXIMUM_MEMORY=1073741824 \
    -s FILESYSTEM=0 -s ASYNCIFY=1 -s 'ASYNCIFY_IMPORTS=["zel_read_span"]' -s ASYNCIFY_STACK_SIZE=65536 -s "ASYNCIFY_REMOVE=@$never_suspend" \
    -s EXPORTED_FUNCTIONS='["_malloc","_free","_zv_open","_zv_ok","_zv_error","_zv_close","_zv_width","_zv_height","_zv_frame_rate","_zv_next_index","_zv_timestamped","_zv_bit_depth","_zv_seek","_zv_decode_next","_zv_rgba","_zv_frame_width","_zv_frame_height"]' \
    -s EXPORTED_RUNTIME_METHODS='["ccall","cwrap","HEAPU8","HEAP32","HEAPF64"]' \
    --js-library "$here/read_span.js" \
    2> >(grep -v "Asyncify removelist contained a non-existing function name" >&2)
  # An ES module for Vite and Vitest alike (Node passes the .wasm bytes itself):
  # the CommonJS and AMD exports Emscripten appends give way to one default export.
  sed -i '/^if (typeof exports === .object. && typeof module === .object.)$/,$d' "$out/zelvideo.js"
  echo "export default createZelVideo;" >> "$out/zelvideo.js"
  grep -q "^var createZelVideo = " "$out/zelvideo.js" || { echo "error: unexpected Emscripten output in zelvideo.js" >&2; exit 1; }
  cp "$here/zelvideo.d.ts" "$out/zelvideo.d.ts"
  touch "$api_stamp"
fi
echo "$out/zelvideo.js"
