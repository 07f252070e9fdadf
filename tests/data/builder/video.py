"""video/: DICOM video files made with Debian's ffmpeg, each with the frames
native ffmpeg decodes from its stream (NAME.rgb: every frame as 8-bit RGB,
one after another), and video/manifest.json describing them.

The streams are ffmpeg's testsrc2 pattern (a moving picture with the frame
number drawn on it), a few dozen frames at 96×64, with a key frame every ten
frames so that going to a frame decodes from the key frame before it. The
encoders run on one thread with bit-exact output, so the same inputs give the
same bytes."""

import os

from pydicom._uid_dict import UID_dictionary
from pydicom.dataset import Dataset, FileMetaDataset

from common import publish, run, scratch_dir, uid, write_json

ROWS, COLS = 64, 96
FRAMES = 30
FPS = 25
GOP = 10
FRAGMENT = 4096  # the stream is split into fragments of this size
VIDEO_ENDOSCOPIC = "1.2.840.10008.5.1.4.1.1.77.1.1.1"
VIDEO_PHOTOGRAPHIC = "1.2.840.10008.5.1.4.1.1.77.1.4.1"
STUDY_UID = uid("video/study")

# name, transfer syntax, ffmpeg container format, encoder arguments, bits
CASES = [
    ("h264_es", "1.2.840.10008.1.2.4.102", "h264",
     ["-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p", "-x264-params", "keyint=%d:min-keyint=%d:scenecut=0:threads=1" % (GOP, GOP)], 8),
    ("h264_mp4", "1.2.840.10008.1.2.4.102.1", "mp4",
     ["-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p", "-x264-params", "keyint=%d:min-keyint=%d:scenecut=0:threads=1" % (GOP, GOP)], 8),
    ("h264_ts", "1.2.840.10008.1.2.4.103", "mpegts",
     ["-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p", "-x264-params", "keyint=%d:min-keyint=%d:scenecut=0:threads=1" % (GOP, GOP)], 8),
    ("mpeg2_ps", "1.2.840.10008.1.2.4.100", "vob",
     ["-c:v", "mpeg2video", "-pix_fmt", "yuv420p", "-g", str(GOP), "-bf", "2", "-b:v", "400k"], 8),
    ("mpeg2_es", "1.2.840.10008.1.2.4.101", "mpeg2video",
     ["-c:v", "mpeg2video", "-pix_fmt", "yuv420p", "-g", str(GOP), "-bf", "2", "-b:v", "400k"], 8),
    ("hevc_main", "1.2.840.10008.1.2.4.107", "hevc",
     ["-c:v", "libx265", "-pix_fmt", "yuv420p", "-x265-params", "keyint=%d:min-keyint=%d:scenecut=0:pools=none:frame-threads=1:log-level=error" % (GOP, GOP)], 8),
    ("hevc_main10", "1.2.840.10008.1.2.4.108", "hevc",
     ["-c:v", "libx265", "-pix_fmt", "yuv420p10le", "-x265-params", "keyint=%d:min-keyint=%d:scenecut=0:pools=none:frame-threads=1:log-level=error" % (GOP, GOP)], 10),
]

# Debian's pydicom predates some video syntaxes; it writes only syntaxes it knows.
for _syntax in {case[1] for case in CASES}:
    UID_dictionary.setdefault(_syntax, (_syntax, "Transfer Syntax", "", ""))

FFMPEG = ["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"]


def encode(path, fmt, codec_args):
    run(FFMPEG + ["-f", "lavfi", "-i", "testsrc2=size=%dx%d:rate=%d" % (COLS, ROWS, FPS), "-frames:v", str(FRAMES),
                  "-threads", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1"]
        + codec_args + ["-f", fmt, path])
    with open(path, "rb") as f:
        return f.read()


def reference_rgb(stream_path, rgb_path):
    """Every frame as native ffmpeg decodes it, in RGB with the same scaler flags the viewer's decoder uses."""
    run(FFMPEG + ["-threads", "1", "-i", stream_path, "-f", "rawvideo", "-pix_fmt", "rgb24",
                  "-sws_flags", "bilinear+accurate_rnd+full_chroma_int", rgb_path])
    return os.path.getsize(rgb_path) // (ROWS * COLS * 3)


def encapsulated(stream):
    """Pixel Data's value: the empty Basic Offset Table, then the stream in even fragments (DICOM PS3.5, section A.4)."""
    out = bytearray(b"\xfe\xff\x00\xe0\x00\x00\x00\x00")
    for at in range(0, len(stream), FRAGMENT):
        piece = stream[at:at + FRAGMENT]
        if len(piece) % 2:
            piece += b"\0"
        out += b"\xfe\xff\x00\xe0" + len(piece).to_bytes(4, "little") + piece
    return bytes(out)


def dicom(path, name, syntax, stream, frames, bits, series_number, size=(ROWS, COLS)):
    sop_class = VIDEO_ENDOSCOPIC if series_number % 2 else VIDEO_PHOTOGRAPHIC
    sop = uid("video/" + name)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID = sop_class, sop
    meta.TransferSyntaxUID = syntax
    meta.ImplementationClassUID = uid("implementation")
    meta.ImplementationVersionName = "ZEL_TESTDATA"
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, sop
    ds.StudyDate = ds.SeriesDate = ds.ContentDate = "20240315"
    ds.StudyTime = ds.SeriesTime = ds.ContentTime = "101500"
    ds.AccessionNumber = "VID0001"
    ds.Modality = "ES" if sop_class == VIDEO_ENDOSCOPIC else "XC"
    ds.Manufacturer = "SYNTHETIC"
    ds.ReferringPhysicianName = ""
    ds.StudyDescription = "VIDEO"
    ds.SeriesDescription = name
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "VIDEO^PACIENTE", "VID0001", "19700101", "O"
    ds.StudyInstanceUID, ds.StudyID = STUDY_UID, "1"
    ds.SeriesInstanceUID = uid("video/series/" + name)
    ds.SeriesNumber, ds.InstanceNumber = series_number, 1
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.CineRate = FPS
    ds.RecommendedDisplayFrameRate = FPS
    ds.FrameTime = 1000 / FPS
    ds.FrameIncrementPointer = 0x00181063
    ds.NumberOfFrames = frames
    ds.SamplesPerPixel = 3
    ds.PhotometricInterpretation = "YBR_PARTIAL_420"
    ds.PlanarConfiguration = 0
    ds.Rows, ds.Columns = size
    # Main 10 keeps its samples in 16 bits (DICOM PS3.5, section 8.2.8).
    ds.BitsAllocated = 8 if bits == 8 else 16
    ds.BitsStored, ds.HighBit = bits, bits - 1
    ds.PixelRepresentation = 0
    ds.LossyImageCompression = "01"
    ds.PixelData = encapsulated(stream)
    ds["PixelData"].VR = "OB"
    ds["PixelData"].is_undefined_length = True
    ds.save_as(path, write_like_original=False)


def build(out_root, versions):
    work = scratch_dir(out_root, "video")
    entries = []
    for number, (name, syntax, fmt, codec_args, bits) in enumerate(CASES, start=1):
        stream_path = os.path.join(work, name + ".stream")
        stream = encode(stream_path, fmt, codec_args)
        frames = reference_rgb(stream_path, os.path.join(work, name + ".rgb"))
        dicom(os.path.join(work, name + ".dcm"), name, syntax, stream, frames, bits, number)
        os.remove(stream_path)
        entries.append({"name": name, "file": name + ".dcm", "reference": name + ".rgb", "transferSyntax": syntax,
                        "container": fmt, "frames": frames, "rows": ROWS, "columns": COLS, "bits": bits,
                        "frameTimeMs": 1000 / FPS, "keyFrameInterval": GOP, "streamBytes": len(stream)})
    # A stream that is not video at all: the file must keep its card and say why.
    garbage = bytes((i * 7919 + 13) % 251 for i in range(6000))
    dicom(os.path.join(work, "corrupt.dcm"), "corrupt", "1.2.840.10008.1.2.4.102", garbage, FRAMES, 8, len(CASES) + 1)
    entries.append({"name": "corrupt", "file": "corrupt.dcm", "transferSyntax": "1.2.840.10008.1.2.4.102", "frames": FRAMES,
                    "rows": ROWS, "columns": COLS, "corrupt": True})
    write_json(os.path.join(work, "manifest.json"), {
        "description": "DICOM video files made with ffmpeg %s; NAME.rgb holds every frame native ffmpeg decodes, rgb24" % versions.get("ffmpeg"),
        "files": entries,
    })
    publish(work, out_root, "video")
    return len(entries)
