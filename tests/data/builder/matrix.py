"""ts/: each source image written in each transfer syntax a Debian tool can
make, with the decoded stored values beside it (NAME.pixels.raw) and
ts/manifest.json describing every file and how it was checked."""

import os
import shutil

import numpy as np
import pydicom

from common import ToolFailed, parallel_map, publish, run, scratch_dir, sha256_hex, uid, write_json
import modern_codecs
from dicom_bits import (DEFLATED_LE, EXPLICIT_BE, IMPLICIT_LE, NATIVE, RLE, codestream_summary, frame_count,
                        reference_bytes, stored_values, with_transfer_syntax)


class Syntax:
    def __init__(self, key, uid_, name, lossless, family, encoders):
        self.key, self.uid, self.name, self.lossless, self.family = key, uid_, name, lossless, family
        # Alternatives tried in order; each is a list of commands over IN and OUT.
        self.encoders = encoders


def _one(*argv):
    return [list(argv)]


SYNTAXES = [
    Syntax("implicit_le", IMPLICIT_LE, "Implicit VR Little Endian", True, "native", [_one("dcmconv", "+ti", "IN", "OUT")]),
    Syntax("explicit_le", "1.2.840.10008.1.2.1", "Explicit VR Little Endian", True, "native",
           [_one("dcmconv", "+te", "IN", "OUT")]),
    Syntax("deflated_le", DEFLATED_LE, "Deflated Explicit VR Little Endian", True, "native",
           [_one("dcmconv", "+td", "IN", "OUT")]),
    Syntax("explicit_be", EXPLICIT_BE, "Explicit VR Big Endian", True, "native", [_one("dcmconv", "+tb", "IN", "OUT")]),
    Syntax("rle", RLE, "RLE Lossless", True, "rle", [_one("dcmcrle", "IN", "OUT")]),
    Syntax("jpeg_baseline", "1.2.840.10008.1.2.4.50", "JPEG Baseline (Process 1)", False, "jpeg",
           [_one("dcmcjpeg", "+eb", "+un", "IN", "OUT")]),
    Syntax("jpeg_extended", "1.2.840.10008.1.2.4.51", "JPEG Extended (Process 2 & 4)", False, "jpeg",
           [_one("dcmcjpeg", "+ee", "+un", "IN", "OUT")]),
    Syntax("jpeg_lossless_p14", "1.2.840.10008.1.2.4.57", "JPEG Lossless, Non-Hierarchical (Process 14)", True, "jpeg",
           [_one("dcmcjpeg", "+el", "+sv", "6", "+un", "IN", "OUT")]),
    Syntax("jpeg_lossless_sv1", "1.2.840.10008.1.2.4.70",
           "JPEG Lossless, Non-Hierarchical, First-Order Prediction (Process 14, SV1)", True, "jpeg",
           [_one("dcmcjpeg", "+e1", "+un", "IN", "OUT")]),
    Syntax("jpegls_lossless", "1.2.840.10008.1.2.4.80", "JPEG-LS Lossless", True, "jpegls",
           [_one("dcmcjpls", "+el", "+un", "IN", "OUT")]),
    # dcmcjpls refuses signed samples; GDCM codes them. gdcmconv 3.0.21 takes the
    # allowed error only in its short form: --allowed-error 2 leaves NEAR at 0.
    Syntax("jpegls_near_lossless", "1.2.840.10008.1.2.4.81", "JPEG-LS Lossy (Near-Lossless)", False, "jpegls",
           [_one("dcmcjpls", "+en", "+md", "2", "+un", "IN", "OUT"), _one("gdcmconv", "--jpegls", "--lossy", "-e", "2", "IN", "OUT")]),
    Syntax("j2k_lossless", "1.2.840.10008.1.2.4.90", "JPEG 2000 Image Compression (Lossless Only)", True, "j2k",
           [_one("gdcmconv", "--j2k", "IN", "OUT")]),
    Syntax("j2k_lossy", "1.2.840.10008.1.2.4.91", "JPEG 2000 Image Compression", False, "j2k", None),
]

NO_DECODER = [
    # name, made from, transfer syntax, its name
    ("gray8_jpeg_retired_nodecoder", "gray8_jpeg_baseline", "1.2.840.10008.1.2.4.52", "JPEG Extended (Process 3 & 5) (Retired)"),
    ("gray16_j2k_part2_nodecoder", "gray16_j2k_lossless", "1.2.840.10008.1.2.4.92",
     "JPEG 2000 Part 2 Multi-component Image Compression (Lossless Only)"),
]


# ---------------------------------------------------------------- sources


class Source:
    def __init__(self, name, origin, preparation, description, j2k_rate, make, lossless_only=False):
        self.name, self.origin, self.preparation, self.description = name, origin, preparation, description
        self.j2k_rate = j2k_rate  # gdcmconv options for the 9-7 lossy file
        self.make = make  # (real folder, work folder) -> path of the prepared source
        self.lossless_only = lossless_only


def _via_tool(tool, real_name, out_name):
    def make(real, work):
        out = os.path.join(work, out_name)
        run([tool[0], *tool[1:], os.path.join(real, real_name), out])
        return out
    return make


def _ct_small(real):
    """CT_small without the padding element (FFFC,FFFC) it has after Pixel Data, so that
    Pixel Data ends each file made from it (real/CT_small.dcm keeps that case)."""
    ds = pydicom.dcmread(os.path.join(real, "CT_small.dcm"))
    del ds[0xFFFCFFFC]
    return ds


def _make_gray16(real, work):
    out = os.path.join(work, "gray16.dcm")
    _ct_small(real).save_as(out, write_like_original=False)
    return out


def _make_mf16(real, work):
    """CT_small four times, frame k turned by k quarter turns, as one multi-frame file."""
    ds = _ct_small(real)
    picture = np.frombuffer(ds.PixelData, dtype="<i2").reshape(int(ds.Rows), int(ds.Columns))
    frames = np.stack([np.rot90(picture, k) for k in range(4)])
    ds.PixelData = np.ascontiguousarray(frames).astype("<i2").tobytes()
    ds["PixelData"].VR = "OW"
    ds.NumberOfFrames = 4
    ds.FrameIncrementPointer = pydicom.tag.Tag(0x0018, 0x1063)
    ds.FrameTime = "100"
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7.3"  # multi-frame grey word SC
    ds.ImageType = ["DERIVED", "SECONDARY"]
    ds.SeriesInstanceUID = uid("ts/mf16/series")
    ds.SeriesNumber = 9
    ds.SeriesDescription = "CT_small turned by 0, 90, 180 and 270 degrees"
    out = os.path.join(work, "mf16.dcm")
    ds.save_as(out, write_like_original=False)
    return out


def _make_rgb16(real, work):
    """A 16-bit RGB image of three frames, 60 rows by 80 columns, using the full 16 bits.

    From the real ultrasound picture in ExplVR_BigEnd.dcm: frame 0 scales each
    8-bit sample v to v * 257 (0 stays 0, 255 becomes 65535); frame 1 keeps v in
    the high byte over a seeded random low byte, so no bit is predictable from
    another; frame 2 is frame 0 inverted and mirrored left to right."""
    native = os.path.join(work, "rgb16.from.dcm")
    run(["dcmconv", "+te", os.path.join(real, "ExplVR_BigEnd.dcm"), native])
    ds = pydicom.dcmread(native)
    rows, cols = int(ds.Rows), int(ds.Columns)
    eight = np.frombuffer(ds.PixelData, dtype=np.uint8, count=rows * cols * 3)
    if int(ds.PlanarConfiguration) == 1:
        eight = eight.reshape(3, rows, cols).transpose(1, 2, 0)
    eight = eight.reshape(rows, cols, 3).astype(np.uint32)
    low = np.random.default_rng(16).integers(0, 256, size=eight.shape, dtype=np.uint32)
    scaled = eight * 257
    frames = np.stack([scaled, (eight << 8) | low, 65535 - scaled[:, ::-1, :]]).astype("<u2")
    ds.PixelData = np.ascontiguousarray(frames).tobytes()
    ds["PixelData"].VR = "OW"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
    ds.PlanarConfiguration = 0
    ds.NumberOfFrames = 3
    ds.FrameIncrementPointer = pydicom.tag.Tag(0x0018, 0x1063)
    ds.FrameTime = "40"
    # Multi-frame True Color SC: GDCM refuses to write a multi-frame plain Secondary Capture.
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7.4"
    ds.ImageType = ["DERIVED", "SECONDARY"]
    ds.SeriesInstanceUID = uid("ts/rgb16/series")
    ds.SeriesDescription = "16-bit RGB from an 8-bit ultrasound picture"
    out = os.path.join(work, "rgb16.dcm")
    ds.save_as(out, write_like_original=False)
    return out


SOURCES = [
    Source("gray16", "real/CT_small.dcm", ["pydicom: the trailing padding element (FFFC,FFFC) removed"],
           "CT 128x128, 16-bit signed, Bits Stored 16, Rescale Intercept -1024, no window in the file",
           ["-r", "10"], _make_gray16),
    Source("gray8", "real/image_dfl.dcm", ["dcmconv +te image_dfl.dcm gray8.dcm (inflate)"],
           "OT 512x512, 8-bit unsigned MONOCHROME2 (test pattern)",
           ["-q", "45"], _via_tool(["dcmconv", "+te"], "image_dfl.dcm", "gray8.dcm")),
    Source("gray12", "real/JPGExtended.dcm", ["dcmdjpeg JPGExtended.dcm gray12.dcm"],
           "NM 1024 rows x 256 columns, 16 bits allocated, 12 stored, unsigned, Number of Frames '1'; the values "
           "went through lossy JPEG once, which does not matter for a source",
           ["-r", "20"], _via_tool(["dcmdjpeg"], "JPGExtended.dcm", "gray12.dcm")),
    Source("rgb8", "real/SC_rgb_rle.dcm", ["dcmdrle SC_rgb_rle.dcm rgb8.dcm"],
           "SC 100x100 RGB 8-bit colour bars, Planar Configuration 0",
           ["-q", "45"], _via_tool(["dcmdrle"], "SC_rgb_rle.dcm", "rgb8.dcm")),
    Source("rgb8pc1", "real/ExplVR_BigEnd.dcm", ["dcmconv +te ExplVR_BigEnd.dcm rgb8pc1.dcm"],
           "US 60 rows x 80 columns RGB 8-bit, Planar Configuration 1 (colour by plane)",
           ["-q", "45"], _via_tool(["dcmconv", "+te"], "ExplVR_BigEnd.dcm", "rgb8pc1.dcm")),
    Source("mf16", "real/CT_small.dcm",
           ["pydicom: 4 frames, frame k = CT_small turned k quarter turns counter-clockwise (numpy.rot90); "
            "the trailing padding element (FFFC,FFFC) removed"],
           "multi-frame 4 x 128x128, 16-bit signed, Bits Stored 16", ["-r", "10"], _make_mf16),
    Source("rgb16", "real/ExplVR_BigEnd.dcm",
           ["pydicom: 3 frames of 16-bit RGB; frame 0 = v * 257, frame 1 = v << 8 | seeded random low byte, "
            "frame 2 = 65535 - frame 0 mirrored left to right (v: the 8-bit samples of ExplVR_BigEnd.dcm)"],
           "RGB 60 rows x 80 columns x 3 frames, 16 bits allocated and stored, unsigned, Planar Configuration 0, "
           "values from 0 to 65535", None, _make_rgb16, lossless_only=True),
]


def _not_made_reason(syntax, source, attrs):
    if source.lossless_only and not syntax.lossless:
        return "only lossless transfer syntaxes are made from this source"
    stored = attrs["bits_stored"]
    if syntax.key == "jpeg_baseline" and stored > 8:
        return ("JPEG baseline codes 8-bit samples; dcmcjpeg would requantise this %d-bit image and rewrite Bits "
                "Stored and the rescale, which is a different image" % stored)
    if syntax.key == "jpeg_extended" and stored > 12:
        return ("JPEG extended codes at most 12-bit samples; dcmcjpeg would requantise this %d-bit image and rewrite "
                "Bits Stored, Pixel Representation and the rescale, which is a different image" % stored)
    return None


def _encoders(syntax, source):
    if syntax.key != "j2k_lossy":
        return syntax.encoders
    lossy = ["gdcmconv", "--j2k", "--lossy", "--irreversible", *source.j2k_rate, "IN", "OUT"]
    # gdcmconv cannot record its derivation when the file already has a Source
    # Image Sequence ("Could not AddSourceImageSequence"): remove it and retry.
    return [[lossy], [["dcmodify", "-nb", "-ie", "-imt", "-e", "(0008,2112)", "IN"], lossy]]


# ---------------------------------------------------------------- decoding

def _dcmtk(tool):
    return lambda src, out: run([tool, src, out])


def _gdcm(src, out):
    run(["gdcmconv", "--raw", src, out])
    # gdcmconv --raw leaves lossy JPEG colour as YBR_FULL; GDCM converts it itself.
    if str(pydicom.dcmread(out, stop_before_pixels=True).PhotometricInterpretation).startswith("YBR"):
        run(["gdcmconv", "-P", "RGB", out, out + ".rgb"])
        os.replace(out + ".rgb", out)


REFERENCE_DECODER = {
    "native": (lambda src, out: run(["dcmconv", "+te", src, out]), "dcmconv +te (DCMTK {dcmtk})"),
    "rle": (_dcmtk("dcmdrle"), "dcmdrle (DCMTK {dcmtk})"),
    "jpeg": (_dcmtk("dcmdjpeg"), "dcmdjpeg (DCMTK {dcmtk}, IJG 6b; YCbCr converted to RGB by its default +cp)"),
    "jpegls": (_dcmtk("dcmdjpls"), "dcmdjpls (DCMTK {dcmtk}, its own CharLS)"),
    "j2k": (_gdcm, "gdcmconv --raw (GDCM {libgdcm-tools}, OpenJPEG {libopenjp2-7})"),
}


def _second_decoders(family, attrs):
    """(label, decode into a native file | read pixels directly) of every independent check decoder."""
    gdcm = ("gdcmconv --raw (GDCM {libgdcm-tools})", _gdcm)
    if family == "rle":
        found = [("pydicom {python3-pydicom} RLE handler", None)]
        # GDCM 3.0.21 orders the segments of 16- and 32-bit colour RLE differently from DCMTK, pydicom and the
        # encoder, so it is no judge there.
        if attrs["samples_per_pixel"] == 1 or attrs["bits_allocated"] == 8:
            found.append(gdcm)
        return found
    if family == "jpegls":
        return [("gdcmconv --raw (GDCM {libgdcm-tools}, CharLS {libcharls2})", _gdcm)]
    if family == "j2k":
        return []  # OpenJPEG through GDCM is the only JPEG 2000 decoder in the tool set
    return [gdcm]


# ---------------------------------------------------------------- one file


def _attrs(path):
    ds = pydicom.dcmread(path, stop_before_pixels=True)
    frames_text = ds.get("NumberOfFrames")
    syntax = str(ds.file_meta.TransferSyntaxUID)
    return {
        "transfer_syntax_uid": syntax,
        "rows": int(ds.Rows),
        "columns": int(ds.Columns),
        "samples_per_pixel": int(ds.SamplesPerPixel),
        "bits_allocated": int(ds.BitsAllocated),
        "bits_stored": int(ds.BitsStored),
        "high_bit": int(ds.HighBit),
        "pixel_representation": int(ds.PixelRepresentation),
        "photometric_interpretation": str(ds.PhotometricInterpretation),
        "number_of_frames": frame_count(ds),
        "number_of_frames_attribute": None if frames_text is None else str(frames_text),
        "planar_configuration": int(ds.PlanarConfiguration) if "PlanarConfiguration" in ds else None,
        "rescale_slope": float(ds.RescaleSlope) if "RescaleSlope" in ds else None,
        "rescale_intercept": float(ds.RescaleIntercept) if "RescaleIntercept" in ds else None,
        "lossy_image_compression": str(ds.LossyImageCompression) if "LossyImageCompression" in ds else None,
        "sop_instance_uid": str(ds.SOPInstanceUID),
    }


def _pixel_data_vr(path, syntax):
    if syntax == IMPLICIT_LE:
        return "implicit"
    return str(pydicom.dcmread(path)["PixelData"].VR)


def _difference(a, b, bits_stored):
    d = np.abs(a - b)
    mse = float(np.mean(d.astype(np.float64) ** 2))
    peak = float((1 << bits_stored) - 1)
    return {"max_abs": int(d.max()), "mean_abs": round(float(d.mean()), 4),
            "psnr_db": None if mse == 0 else round(10 * np.log10(peak * peak / mse), 2)}


def _colour_note(family, attrs, codestream):
    if attrs["samples_per_pixel"] == 1:
        return None
    stored_as = attrs["photometric_interpretation"]
    if family == "native":
        return "RGB as stored" + (", re-interleaved from colour by plane" if attrs["planar_configuration"] == 1 else "")
    if family == "rle":
        return "RGB as stored: one RLE segment per colour byte plane, re-interleaved"
    if stored_as.startswith("YBR"):
        return ("RGB after dcmdjpeg's YCbCr to RGB conversion and chroma upsampling (DCMTK's IJG 6b); the file holds %s"
                % stored_as)
    if family == "j2k" and codestream and codestream.get("multiple_component_transform"):
        return "RGB after the inverse component transform the codestream signals, applied by OpenJPEG through GDCM"
    return "RGB: the components are coded as R, G, B without a colour transform"


def _comparison(syntax, attrs):
    """How a decoder under test is held to the reference."""
    if syntax.key in ("jpeg_baseline", "jpeg_extended"):
        # Conforming JPEG decoders differ in IDCT, upsampling and colour rounding.
        grey8 = attrs["samples_per_pixel"] == 1 and attrs["bits_stored"] <= 8
        return "tolerance", 2 if grey8 else 4
    if syntax.key == "j2k_lossy":
        return "tolerance", 1 if attrs["bits_stored"] <= 8 else 2
    # Lossless, and JPEG-LS near-lossless, whose decoding is exact integer arithmetic.
    return "exact", None


def _shown(cmd, name):
    return " ".join("SRC.dcm" if a == "IN" else name + ".dcm" if a == "OUT" else a for a in cmd)


def _build_one(job):
    source, syntax, src_path, src_attrs, src_values, out_dir, work, versions = job
    name = "%s_%s" % (source.name, syntax.key)
    out = os.path.join(out_dir, name + ".dcm")
    sop = uid("ts/" + name)
    inp = os.path.join(work, name + ".in.dcm")
    failures, used = [], None
    for commands in _encoders(syntax, source):
        ds = pydicom.dcmread(src_path)
        ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = sop
        ds.save_as(inp, write_like_original=False)
        try:
            for cmd in commands:
                run([inp if a == "IN" else out if a == "OUT" else a for a in cmd], cwd=work)
            used = commands
            break
        except ToolFailed as e:
            failures.append({"commands": [_shown(c, name) for c in commands], "error": str(e).replace(work + "/", "")})
    if used is None:
        return None, {"source": source.name, "transfer_syntax_uid": syntax.uid, "name": name,
                      "reason": "every tool tried failed", "attempts": failures}
    # gdcmconv --lossy gives the output a random SOP Instance UID: put the fixed one back.
    if str(pydicom.dcmread(out, stop_before_pixels=True).SOPInstanceUID) != sop:
        run(["dcmodify", "-nb", "-m", "(0008,0018)=" + sop, out])  # dcmodify updates (0002,0003) itself
    attrs = _attrs(out)
    if attrs["transfer_syntax_uid"] != syntax.uid:
        raise SystemExit("%s: the tool wrote transfer syntax %s" % (name, attrs["transfer_syntax_uid"]))
    for key in ("rows", "columns", "samples_per_pixel", "bits_allocated", "bits_stored", "pixel_representation", "number_of_frames"):
        if attrs[key] != src_attrs[key]:
            raise SystemExit("%s: %s changed from %s to %s" % (name, key, src_attrs[key], attrs[key]))
    bits, signed = attrs["bits_stored"], attrs["pixel_representation"] == 1

    decode, decoder_label = REFERENCE_DECODER[syntax.family]
    decoded = os.path.join(work, name + ".ref.dcm")
    decode(out, decoded)
    reference, photometric = stored_values(decoded, bits, signed)
    if attrs["samples_per_pixel"] == 3 and photometric != "RGB":
        raise SystemExit("%s: the reference decoder left %s" % (name, photometric))
    if reference.shape != src_values.shape:
        raise SystemExit("%s: decoded shape %s, source %s" % (name, reference.shape, src_values.shape))
    error = _difference(reference, src_values, bits)
    if syntax.lossless and error["max_abs"]:
        raise SystemExit("%s: a lossless syntax, but the reference differs from the source by up to %d" % (name, error["max_abs"]))

    second = []
    for label, check in _second_decoders(syntax.family, attrs):
        found = {"decoder": label.format(**versions)}
        try:
            if check is None:
                values = pydicom.dcmread(out).pixel_array.astype(np.int64).reshape(reference.shape)
            else:
                checked = os.path.join(work, name + ".check.dcm")
                check(out, checked)
                values, _ = stored_values(checked, bits, signed)
            found["max_abs_diff_from_reference"] = int(np.abs(values - reference).max())
        except (ToolFailed, ValueError) as e:
            found["error"] = str(e).replace(work + "/", "")
        second.append(found)
    disagree = [s for s in second if s.get("max_abs_diff_from_reference") not in (None, 0)]
    if syntax.lossless and disagree:
        raise SystemExit("%s: second decoders disagree with the reference on a lossless file: %s" % (name, disagree))

    data = reference_bytes(reference, attrs["bits_allocated"], signed)
    expected = attrs["rows"] * attrs["columns"] * attrs["samples_per_pixel"] * attrs["bits_allocated"] // 8 * attrs["number_of_frames"]
    if len(data) != expected:
        raise SystemExit("%s: reference of %d bytes, %d expected" % (name, len(data), expected))
    with open(os.path.join(out_dir, name + ".pixels.raw"), "wb") as f:
        f.write(data)
    codestream = codestream_summary(out)
    compare, tolerance = _comparison(syntax, attrs)
    entry = {
        "file": name + ".dcm",
        "source": source.name,
        "transfer_syntax_uid": syntax.uid,
        "transfer_syntax_name": syntax.name,
        "lossless": syntax.lossless,
        **{k: v for k, v in attrs.items() if k not in ("transfer_syntax_uid", "sop_instance_uid")},
        "sop_instance_uid": sop,
        "pixel_data_vr": _pixel_data_vr(out, syntax.uid),
        "bytes": os.path.getsize(out),
        "produced_by": [_shown(c, name) for c in used],
        "attempts_failed": failures or None,
        "codestream": codestream,
        "reference": name + ".pixels.raw",
        "reference_bytes": len(data),
        "reference_sha256": sha256_hex(data),
        "reference_decoder": decoder_label.format(**versions),
        "reference_photometric": "RGB" if attrs["samples_per_pixel"] == 3 else attrs["photometric_interpretation"],
        "reference_colour": _colour_note(syntax.family, attrs, codestream),
        "second_decoder": second[0] if second else None,
        "further_decoders": second[1:] or None,
        "pixels_equal_source": error["max_abs"] == 0,
        "error_vs_source": error,
        "compare": compare,
        "tolerance_max_abs": tolerance,
    }
    if syntax.uid == EXPLICIT_BE and attrs["bits_allocated"] == 8 and entry["pixel_data_vr"] == "OW":
        entry["note"] = ("8-bit samples in OW Pixel Data: big endian swaps the bytes of every 16-bit word, so sample "
                         "pairs appear swapped in the file (DCMTK and GDCM swap them back; pydicom 2.3 does not)")
    for f in (inp, decoded):
        os.remove(f)
    return entry, None


def _no_decoder_entry(out_dir, name, base, syntax, syntax_name):
    with open(os.path.join(out_dir, base + ".dcm"), "rb") as f:
        data = with_transfer_syntax(f.read(), syntax)
    path = os.path.join(out_dir, name + ".dcm")
    with open(path, "wb") as f:
        f.write(data)
    attrs = _attrs(path)
    return {
        "file": name + ".dcm", "source": base.split("_")[0], "transfer_syntax_uid": syntax,
        "transfer_syntax_name": syntax_name, "lossless": None,
        **{k: v for k, v in attrs.items() if k != "transfer_syntax_uid"},
        "pixel_data_vr": _pixel_data_vr(path, syntax),
        "bytes": len(data),
        "produced_by": ["%s.dcm with (0002,0010) rewritten to %s (DCMTK's dcmodify will not change group 0002)" % (base, syntax)],
        "attempts_failed": None, "codestream": None,
        "note": "The Pixel Data still holds the fragments of %s.dcm: a viewer should refuse the transfer syntax, "
                "not decode the content." % base,
        "reference": None, "reference_bytes": None, "reference_sha256": None, "reference_decoder": None,
        "reference_photometric": None, "reference_colour": None, "second_decoder": None,
        "pixels_equal_source": None, "error_vs_source": None, "compare": "no_decoder", "tolerance_max_abs": None,
    }


def build(out_root, versions):
    out_dir = scratch_dir(out_root, "ts")
    work = os.path.join(out_dir, ".work")
    os.makedirs(work)
    real = os.path.join(out_root, "real")
    source_paths = parallel_map(lambda s: s.make(real, work), SOURCES)
    jobs, not_made, described, prepared = [], [], [], {}
    for source, path in zip(SOURCES, source_paths):
        attrs = _attrs(path)
        values, _ = stored_values(path, attrs["bits_stored"], attrs["pixel_representation"] == 1)
        prepared[source.name] = (path, attrs, values)
        described.append({"name": source.name, "from": source.origin, "preparation": source.preparation,
                          "description": source.description,
                          **{k: attrs[k] for k in ("rows", "columns", "samples_per_pixel", "bits_allocated", "bits_stored",
                                                   "pixel_representation", "photometric_interpretation",
                                                   "number_of_frames", "planar_configuration")}})
        for syntax in SYNTAXES:
            reason = _not_made_reason(syntax, source, attrs)
            if reason:
                not_made.append({"source": source.name, "transfer_syntax_uid": syntax.uid,
                                 "name": "%s_%s" % (source.name, syntax.key), "reason": reason})
            else:
                jobs.append((source, syntax, path, attrs, values, out_dir, work, versions))
    files = []
    for entry, failure in parallel_map(_build_one, jobs):
        if entry:
            files.append(entry)
        else:
            not_made.append(failure)
    made, failed, derived = modern_codecs.build(prepared, out_dir, work, versions, files)
    files += made
    not_made += failed
    described += derived
    for name, base, syntax, syntax_name in NO_DECODER:
        files.append(_no_decoder_entry(out_dir, name, base, syntax, syntax_name))
    shutil.rmtree(work)
    write_json(os.path.join(out_dir, "manifest.json"), {
        "about": "Transfer-syntax matrix: each source image written by DCMTK or GDCM in each transfer syntax they "
                 "can make, and by OpenJPH's and libjxl's tools in HTJ2K and JPEG XL, with its decoded stored values "
                 "in NAME.pixels.raw, made and checked as each entry states.",
        "tool_versions": {k: v for k, v in versions.items() if v},
        "reference_format": {
            "content": "decoded stored pixel values, before any modality or VOI transform",
            "sample_size": "bits_allocated / 8 bytes (1, 2 or 4), little endian",
            "sample_values": "the stored value masked to bits_stored; sign-extended to the whole sample (two's "
                             "complement) when pixel_representation is 1",
            "order": "frame after frame; within a frame row after row, top row first, left to right",
            "colour": "R, G, B interleaved per pixel whatever the file's planar configuration; YBR files as RGB after "
                      "the conversion named in reference_colour",
            "size": "rows * columns * samples_per_pixel * (bits_allocated / 8) * number_of_frames bytes",
        },
        "compare_rules": {
            "exact": "a correct decoder gives these bytes exactly: every lossless syntax, and JPEG-LS near-lossless "
                     "(its decoding is exact integer arithmetic)",
            "tolerance": "lossy JPEG, JPEG 2000, HTJ2K and JPEG XL: conforming decoders differ slightly (IDCT, chroma "
                         "upsampling, colour rounding, 9-7 wavelet and XYB arithmetic), so every sample within "
                         "tolerance_max_abs of the reference; error_vs_source says how far the reference is from the "
                         "source",
            "no_decoder": "no decoder exists for the transfer syntax: reference is null and the viewer refuses the file",
        },
        "sources": described,
        "files": files,
        "not_produced": not_made,
    })
    publish(out_dir, out_root, "ts")
    return len(files), len(not_made)
