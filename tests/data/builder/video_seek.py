"""video-seek/: longer elementary streams (no timestamps) of a few groups of
pictures each, for jumps far into a stream: H.264 with B-frames (progressive,
and interlaced: its sequence allows fields, so its key frames are not indexed
and a jump decodes on from the start or the decoder's position), MPEG-2 with
open GOPs (B-frames shown before the I-frame they follow) and HEVC with clean
random access pictures and their leading pictures, made with Debian's ffmpeg
as video/ makes its files, and video-seek/manifest.json describing them."""

import os

from common import publish, run, scratch_dir, write_json
from video import COLS, FFMPEG, FPS, ROWS, dicom

FRAMES = 150
GOP = 25

# name, transfer syntax, ffmpeg format, encoder arguments
CASES = [
    ("h264_es_long", "1.2.840.10008.1.2.4.102", "h264",
     ["-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p", "-x264-params", "keyint=%d:min-keyint=%d:scenecut=0:bframes=3:threads=1" % (GOP, GOP)]),
    ("h264_es_interlaced", "1.2.840.10008.1.2.4.102", "h264",
     ["-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p", "-flags", "+ildct+ilme",
      "-x264-params", "keyint=%d:min-keyint=%d:scenecut=0:bframes=3:threads=1:interlaced=1" % (GOP, GOP)]),
    ("mpeg2_es_long", "1.2.840.10008.1.2.4.101", "mpeg2video",
     ["-c:v", "mpeg2video", "-pix_fmt", "yuv420p", "-g", str(GOP), "-bf", "2", "-b:v", "400k"]),
    ("hevc_es_long", "1.2.840.10008.1.2.4.107", "hevc",
     ["-c:v", "libx265", "-pix_fmt", "yuv420p", "-x265-params",
      "keyint=%d:min-keyint=%d:scenecut=0:open-gop=1:bframes=3:pools=none:frame-threads=1:log-level=error" % (GOP, GOP)]),
]

# Coded with field macroblock pairs: frame_mbs_only_flag 0 in its sequence.
INTERLACED = {"h264_es_interlaced"}


def build(out_root, versions):
    work = scratch_dir(out_root, "video-seek")
    entries = []
    for number, (name, syntax, fmt, codec_args) in enumerate(CASES, start=1):
        path = os.path.join(work, name + ".stream")
        run(FFMPEG + ["-f", "lavfi", "-i", "testsrc2=size=%dx%d:rate=%d" % (COLS, ROWS, FPS), "-frames:v", str(FRAMES),
                      "-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1"]
            + codec_args + ["-f", fmt, path])
        with open(path, "rb") as f:
            stream = f.read()
        os.remove(path)
        dicom(os.path.join(work, name + ".dcm"), name, syntax, stream, FRAMES, 8, number)
        entries.append({"name": name, "file": name + ".dcm", "transferSyntax": syntax, "frames": FRAMES,
                        "keyFrameInterval": GOP, "streamBytes": len(stream), "interlaced": name in INTERLACED})
    write_json(os.path.join(work, "manifest.json"), {
        "description": "Elementary video streams of several groups of pictures, made with ffmpeg %s" % versions.get("ffmpeg"),
        "files": entries,
    })
    publish(work, out_root, "video-seek")
    return len(entries)
