"""Estudio_Big: a synthetic CT study of any number of slices for the benches.

Slices are 16-bit signed, in up to three series, with the attributes a viewer
reads (patient, study and series, position and orientation, spacing, rescale
-1024/1, windows 40/400 and -600/1500, Pixel Padding Value -2000 outside the
circular field of view). Native files are written directly, byte by byte;
other transfer syntaxes are made from them by DCMTK or GDCM, one process per
core."""

import os
import shutil
import struct

import numpy as np

from common import parallel_map, run, uid, write_json
from phantom import Section

CT_IMAGE = "1.2.840.10008.5.1.4.1.1.2"
EXPLICIT_LE = "1.2.840.10008.1.2.1"
ENCODERS = {
    "native": None,
    "jpegls": lambda src, out: ["dcmcjpls", "+el", "+un", src, out],
    "rle": lambda src, out: ["dcmcrle", src, out],
    "j2k": lambda src, out: ["gdcmconv", "--j2k", src, out],
}
SERIES = [("ABDOMEN 1.25mm", 1.25), ("TORAX 2mm", 2.0), ("CRANEO 5mm", 5.0)]
LONG_VRS = (b"OB", b"OW", b"SQ", b"UN", b"UT")
PADDING = -2000


def _element(group, element, vr, value):
    if isinstance(value, str):
        value = value.encode("ascii")
    if len(value) % 2:
        value += b"\0" if vr in (b"UI", b"OB") else b" "
    if vr in LONG_VRS:
        return struct.pack("<HH2sHI", group, element, vr, 0, len(value)) + value
    return struct.pack("<HH2sH", group, element, vr, len(value)) + value


def _decimal(v):
    """A DS value of at most 16 characters."""
    text = ("%.6f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def _us(v):
    return struct.pack("<H", v)


def _file_meta(sop):
    body = b"".join([
        _element(2, 0x0001, b"OB", b"\x00\x01"),
        _element(2, 0x0002, b"UI", CT_IMAGE),
        _element(2, 0x0003, b"UI", sop),
        _element(2, 0x0010, b"UI", EXPLICIT_LE),
        _element(2, 0x0012, b"UI", uid("implementation")),
        _element(2, 0x0013, b"SH", "ZEL_TESTDATA"),
    ])
    return b"\0" * 128 + b"DICM" + _element(2, 0x0000, b"UL", struct.pack("<I", len(body))) + body


def _slice_header(n, rows, cols, series_uid, series_number, description, thickness, instance, index, z, study_uid, frame_uid):
    sop = uid("big/%d/instance/%d" % (n, index))
    spacing = "%s\\%s" % (_decimal(350.0 / rows), _decimal(350.0 / cols))  # a 350 mm field of view
    elements = [
        _element(0x0008, 0x0005, b"CS", "ISO_IR 100"),
        _element(0x0008, 0x0008, b"CS", "ORIGINAL\\PRIMARY\\AXIAL"),
        _element(0x0008, 0x0016, b"UI", CT_IMAGE),
        _element(0x0008, 0x0018, b"UI", sop),
        _element(0x0008, 0x0020, b"DA", "20240315"),
        _element(0x0008, 0x0021, b"DA", "20240315"),
        _element(0x0008, 0x0030, b"TM", "101500"),
        _element(0x0008, 0x0031, b"TM", "1016%02d" % series_number),
        _element(0x0008, 0x0050, b"SH", "ACC%07d" % n),
        _element(0x0008, 0x0060, b"CS", "CT"),
        _element(0x0008, 0x0070, b"LO", "SYNTHETIC"),
        _element(0x0008, 0x0090, b"PN", ""),
        _element(0x0008, 0x1030, b"LO", "ESTUDIO GRANDE"),
        _element(0x0008, 0x103E, b"LO", description),
        _element(0x0010, 0x0010, b"PN", "PRUEBA^GRANDE"),
        _element(0x0010, 0x0020, b"LO", "BIG%07d" % n),
        _element(0x0010, 0x0030, b"DA", "19650420"),
        _element(0x0010, 0x0040, b"CS", "F"),
        _element(0x0018, 0x0050, b"DS", _decimal(thickness)),
        _element(0x0018, 0x0060, b"DS", "120"),
        _element(0x0018, 0x5100, b"CS", "HFS"),
        _element(0x0020, 0x000D, b"UI", study_uid),
        _element(0x0020, 0x000E, b"UI", series_uid),
        _element(0x0020, 0x0010, b"SH", "1"),
        _element(0x0020, 0x0011, b"IS", str(series_number)),
        _element(0x0020, 0x0013, b"IS", str(instance)),
        _element(0x0020, 0x0032, b"DS", "-175\\-175\\" + _decimal(z)),
        _element(0x0020, 0x0037, b"DS", "1\\0\\0\\0\\1\\0"),
        _element(0x0020, 0x0052, b"UI", frame_uid),
        _element(0x0020, 0x1041, b"DS", _decimal(z)),
        _element(0x0028, 0x0002, b"US", _us(1)),
        _element(0x0028, 0x0004, b"CS", "MONOCHROME2"),
        _element(0x0028, 0x0010, b"US", _us(rows)),
        _element(0x0028, 0x0011, b"US", _us(cols)),
        _element(0x0028, 0x0030, b"DS", spacing),
        _element(0x0028, 0x0100, b"US", _us(16)),
        _element(0x0028, 0x0101, b"US", _us(16)),
        _element(0x0028, 0x0102, b"US", _us(15)),
        _element(0x0028, 0x0103, b"US", _us(1)),
        _element(0x0028, 0x0120, b"SS", struct.pack("<h", PADDING)),
        _element(0x0028, 0x1050, b"DS", "40\\-600"),
        _element(0x0028, 0x1051, b"DS", "400\\1500"),
        _element(0x0028, 0x1052, b"DS", "-1024"),
        _element(0x0028, 0x1053, b"DS", "1"),
        _element(0x0028, 0x1054, b"LO", "HU"),
    ]
    return sop, _file_meta(sop) + b"".join(elements)


def build(out, n, rows, cols, syntax, with_meta):
    """Writes OUT/Estudio_Big; returns the number of bytes written."""
    root = os.path.join(out, "Estudio_Big")
    shutil.rmtree(root, ignore_errors=True)
    images = os.path.join(root, "IMAGENES")
    os.makedirs(images)
    study_uid, frame_uid = uid("big/%d/study" % n), uid("big/%d/frame-of-reference" % n)
    section = Section(rows, cols)
    outside = ~section.field_of_view
    noise = np.random.default_rng(20240611)
    series_count = min(3, n)
    sizes = [n // series_count + (1 if s < n % series_count else 0) for s in range(series_count)]
    encode = ENCODERS[syntax]
    pending, hierarchy, index = [], {}, 0
    for s, size in enumerate(sizes):
        description, thickness = SERIES[s]
        series_uid = uid("big/%d/series/%d" % (n, s))
        instances = []
        for i in range(size):
            index += 1
            name = "IM%06d" % index
            z = 100.0 + 400.0 * s - i * thickness
            sop, header = _slice_header(n, rows, cols, series_uid, s + 1, description, thickness, i + 1, index, z,
                                        study_uid, frame_uid)
            stored = section.hounsfield(index * 0.037).astype(np.int16) + 1024
            stored += noise.integers(-15, 16, size=(rows, cols), dtype=np.int16)
            stored[outside] = PADDING
            pixels = stored.astype("<i2").tobytes()
            path = os.path.join(images, name)
            target = path if encode is None else os.path.join(images, "." + name + ".native")
            with open(target, "wb") as f:
                f.write(header + struct.pack("<HH2sHI", 0x7FE0, 0x0010, b"OW", 0, len(pixels)) + pixels)
            if encode is not None:
                pending.append((target, path))
            instances.append({"dicom_number": i + 1, "dicom_instance_id": sop, "file_path": "IMAGENES/" + name})
        hierarchy[str(s)] = {"dicom_series_id": series_uid, "dicom_number": s + 1, "instances": instances}

    def encode_one(paths):
        run(encode(*paths))
        os.remove(paths[0])

    parallel_map(encode_one, pending)
    if with_meta:
        os.makedirs(os.path.join(root, ".meta"))
        write_json(os.path.join(root, ".meta", "study_metadata.json"),
                   {"link_web": "https://viewer.example/study?id=big", "measurements": {}, "series_hierarchy": hierarchy})
    total = 0
    for folder, _, names in os.walk(root):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in names)
    return total
