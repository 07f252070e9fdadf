"""video-sizes/: short H.264 videos in MP4 whose width is not a multiple of
sixteen pixels (the viewer's colour conversion takes sixteen pixels a step
and the rest of a row one at a time), each with the frames native ffmpeg
decodes (NAME.rgb, rgb24), and video-sizes/manifest.json describing them."""

import os

from common import publish, run, scratch_dir, write_json
from video import FFMPEG, FPS, dicom

FRAMES = 5
SIZES = [(100, 50), (34, 18)]  # columns, rows
SYNTAX = "1.2.840.10008.1.2.4.102.1"  # MPEG-4 AVC/H.264 High Profile, fragmentable (an MP4 file as it is)


def build(out_root, versions):
    work = scratch_dir(out_root, "video-sizes")
    entries = []
    for number, (columns, rows) in enumerate(SIZES, start=1):
        name = "h264_%dx%d" % (columns, rows)
        stream_path = os.path.join(work, name + ".mp4")
        run(FFMPEG + ["-f", "lavfi", "-i", "testsrc2=size=%dx%d:rate=%d" % (columns, rows, FPS), "-frames:v", str(FRAMES),
                      "-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1",
                      "-c:v", "libx264", "-pix_fmt", "yuv420p", "-x264-params", "threads=1", "-f", "mp4", stream_path])
        run(FFMPEG + ["-threads", "1", "-i", stream_path, "-f", "rawvideo", "-pix_fmt", "rgb24",
                      "-sws_flags", "bilinear+accurate_rnd+full_chroma_int", os.path.join(work, name + ".rgb")])
        with open(stream_path, "rb") as f:
            stream = f.read()
        os.remove(stream_path)
        dicom(os.path.join(work, name + ".dcm"), name, SYNTAX, stream, FRAMES, 8, number, size=(rows, columns))
        entries.append({"name": name, "file": name + ".dcm", "reference": name + ".rgb", "transferSyntax": SYNTAX,
                        "frames": FRAMES, "rows": rows, "columns": columns})
    write_json(os.path.join(work, "manifest.json"), {
        "description": "H.264 videos of widths not a multiple of 16, made with ffmpeg %s" % versions.get("ffmpeg"),
        "files": entries,
    })
    publish(work, out_root, "video-sizes")
    return len(entries)
