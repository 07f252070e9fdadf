"""HTJ2K and JPEG XL files for the transfer-syntax matrix (ts/).

Each frame of a matrix source is coded by OpenJPH's ojph_compress or libjxl's
cjxl, the codestreams are wrapped with pydicom in the transfer syntax, and
the reference stored values are what ojph_expand or djxl decode from the same
codestreams (checked equal to the source for the lossless syntaxes). The JPEG
XL recompression file is made from the matrix's JPEG baseline file, and its
reference is that file's reference: it must look like the JPEG it came from."""

import os

import numpy as np
import pydicom
from pydicom.encaps import encapsulate

from common import ToolFailed, run, sha256_hex, uid
from dicom_bits import fragments, reference_bytes, stored_values, with_transfer_syntax

HTJ2K_LOSSLESS = "1.2.840.10008.1.2.4.201"
HTJ2K_RPCL = "1.2.840.10008.1.2.4.202"
HTJ2K_LOSSY = "1.2.840.10008.1.2.4.203"
JXL_LOSSLESS = "1.2.840.10008.1.2.4.110"
JXL_RECOMPRESSION = "1.2.840.10008.1.2.4.111"
JXL_LOSSY = "1.2.840.10008.1.2.4.112"
# pydicom 2.3 writes encapsulated Pixel Data only under a transfer syntax it
# knows; the file meta is rewritten to the real one afterwards.
_WRITTEN_AS = "1.2.840.10008.1.2.4.90"


class Codec:
    def __init__(self, key, uid_, name, lossless, family, options):
        self.key, self.uid, self.name, self.lossless, self.family = key, uid_, name, lossless, family
        self.options = options  # encoder options besides input and output


CODECS = [
    Codec("htj2k_lossless", HTJ2K_LOSSLESS, "High-Throughput JPEG 2000 Image Compression (Lossless Only)", True,
          "htj2k", ["-reversible", "true", "-prog_order", "LRCP"]),
    Codec("htj2k_rpcl", HTJ2K_RPCL, "High-Throughput JPEG 2000 with RPCL Options Image Compression (Lossless Only)",
          True, "htj2k", ["-reversible", "true", "-prog_order", "RPCL"]),
    Codec("htj2k_lossy", HTJ2K_LOSSY, "High-Throughput JPEG 2000 Image Compression", False, "htj2k",
          ["-qstep", "0.005"]),
    Codec("jxl_lossless", JXL_LOSSLESS, "JPEG XL Lossless", True, "jxl", ["-d", "0", "-e", "3"]),
    Codec("jxl_recompression", JXL_RECOMPRESSION, "JPEG XL JPEG Recompression", False, "jxl", ["--lossless_jpeg=1"]),
    Codec("jxl_lossy", JXL_LOSSY, "JPEG XL", False, "jxl", ["-d", "1", "-e", "3"]),
]

# The matrix sources these are made from (rgb16: three frames), and two more
# grey images the matrix lacks: 12-bit signed and 16-bit unsigned.
SOURCE_NAMES = ("gray8", "gray12", "gray16", "rgb8", "rgb16")
# Sources the matrix makes lossless files of only.
LOSSLESS_ONLY = ("rgb16",)
DERIVED = {
    "gray12s": ("gray12", "the gray12 values minus 2048, as signed 12-bit in 16 allocated", 1, -2048),
    "gray16u": ("gray16", "the gray16 values plus 32768, as unsigned 16-bit", 0, 32768),
}
# The JPEG baseline files a recompression file is made from.
RECOMPRESSED = ("gray8", "rgb8")


def _derive(name, sources, work):
    base, description, pixel_representation, shift = DERIVED[name]
    path = sources[base][0]
    ds = pydicom.dcmread(path)
    bits = int(ds.BitsStored)
    values, _ = stored_values(path, bits, int(ds.PixelRepresentation) == 1)
    ds.PixelRepresentation = pixel_representation
    ds.PixelData = reference_bytes(values + shift, int(ds.BitsAllocated), pixel_representation == 1)
    for key in ("RescaleIntercept", "RescaleSlope", "WindowCenter", "WindowWidth", "SmallestImagePixelValue",
                "LargestImagePixelValue"):
        if key in ds:
            delattr(ds, key)
    ds.SeriesInstanceUID = uid("ts/%s/series" % name)
    ds.SeriesDescription = description
    out = os.path.join(work, name + ".dcm")
    ds.save_as(out, write_like_original=False)
    return out, {"name": name, "from": "ts source " + base, "preparation": ["pydicom: " + description],
                 "description": description}


# ---------------------------------------------------------------- encoders


def _pattern(values, bits):
    """Two's complement stored values as the unsigned bit patterns the encoders take."""
    return values & ((1 << bits) - 1)


def _write_raw(path, frame, bits):
    """Planar samples, one or two bytes each, little endian: OpenJPH's raw input."""
    planes = np.ascontiguousarray(frame.transpose(2, 0, 1))
    planes.astype(np.uint8 if bits <= 8 else "<u2").tofile(path)


def _write_pnm(path, frame, bits):
    rows, cols, spp = frame.shape
    # cjxl 0.7 codes a PNM of maxval 4095 with errors of up to 8: samples of more
    # than 8 bits go in as 16-bit ones, which it codes exactly.
    maxval = 255 if bits <= 8 else 65535
    with open(path, "wb") as f:
        f.write(b"P%d\n%d %d\n%d\n" % (5 if spp == 1 else 6, cols, rows, maxval))
        f.write(np.ascontiguousarray(frame).astype(np.uint8 if bits <= 8 else ">u2").tobytes())


def _read_raw(path, shape, bits):
    rows, cols, spp = shape
    data = np.fromfile(path, dtype=np.uint8 if bits <= 8 else "<u2")
    return data.reshape(spp, rows, cols).transpose(1, 2, 0).astype(np.int64)


def _read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, size, maxval, body = data.split(b"\n", 3)
    cols, rows = map(int, size.split())
    spp = 1 if magic == b"P5" else 3
    dtype = np.uint8 if int(maxval) <= 255 else ">u2"
    return np.frombuffer(body, dtype=dtype, count=rows * cols * spp).astype(np.int64).reshape(rows, cols, spp)


def _htj2k_frame(codec, frame, bits, work, stem):
    rows, cols, spp = frame.shape
    coded = os.path.join(work, stem + ".j2c")
    if spp == 3:
        # ojph_compress applies the colour transform to PPM input only.
        raw, decoded = os.path.join(work, stem + ".ppm"), os.path.join(work, stem + ".out.ppm")
        _write_pnm(raw, frame, bits)
        run(["ojph_compress", "-i", raw, "-o", coded, *codec.options, "-colour_trans", "true"])
    else:
        raw, decoded = os.path.join(work, stem + ".yuv"), os.path.join(work, stem + ".out.yuv")
        _write_raw(raw, frame, bits)
        # OpenJPH 0.9's tools read raw samples as unsigned whatever -signed says,
        # so signed images are coded as the unsigned patterns of their stored values.
        run(["ojph_compress", "-i", raw, "-o", coded, *codec.options, "-dims", "{%d,%d}" % (cols, rows),
             "-num_comps", "1", "-signed", "false", "-bit_depth", str(bits), "-downsamp", "{1,1}"])
    run(["ojph_expand", "-i", coded, "-o", decoded])
    with open(coded, "rb") as f:
        stream = f.read()
    return stream, (_read_pnm(decoded) if spp == 3 else _read_raw(decoded, frame.shape, bits))


def _jxl_frame(codec, frame, bits, work, stem, jpeg=None):
    pnm = ".pgm" if frame.shape[2] == 1 else ".ppm"
    coded, decoded = os.path.join(work, stem + ".jxl"), os.path.join(work, stem + ".out" + pnm)
    if jpeg is None:
        source = os.path.join(work, stem + pnm)
        _write_pnm(source, frame, bits)
    else:
        source = os.path.join(work, stem + ".jpg")
        with open(source, "wb") as f:
            f.write(jpeg)
    run(["cjxl", source, coded, *codec.options])
    run(["djxl", coded, decoded])
    if jpeg is not None:
        # The recompression must give back the JPEG it was made from, bit for bit.
        back = os.path.join(work, stem + ".back.jpg")
        run(["djxl", coded, back])
        with open(back, "rb") as f:
            if f.read() != jpeg:
                raise SystemExit("%s: djxl does not reconstruct the original JPEG" % stem)
    with open(coded, "rb") as f:
        stream = f.read()
    return stream, _read_pnm(decoded)


# ---------------------------------------------------------------- files


def _summary(codec, streams):
    first = streams[0]
    out = {"fragments": len(streams), "basic_offset_table_entries": len(streams)}
    if codec.family == "jxl":
        out["format"] = "JPEG XL " + ("container" if first[:4] == b"\0\0\0\x0c" else "codestream")
        return out
    siz = first.find(b"\xff\x51")
    ncomp = int.from_bytes(first[siz + 38:siz + 40], "big")
    comps = [{"precision": (first[siz + 40 + 3 * i] & 0x7F) + 1, "signed": bool(first[siz + 40 + 3 * i] & 0x80)}
             for i in range(ncomp)]
    cod = first.find(b"\xff\x52")
    orders = ["LRCP", "RLCP", "RPCL", "PCRL", "CPRL"]
    out.update({"format": "HTJ2K", "capabilities_marker": first.find(b"\xff\x50") > 0, "components": comps,
                "progression_order": orders[first[cod + 5]], "multiple_component_transform": bool(first[cod + 8]),
                "wavelet": "5-3 reversible" if first[cod + 13] == 1 else "9-7 irreversible",
                "tile_length_markers": first.find(b"\xff\x55") > 0})
    return out


def _write_file(src_path, codec, name, streams, out_dir, colour_transform):
    ds = pydicom.dcmread(src_path)
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = uid("ts/" + name)
    ds.file_meta.TransferSyntaxUID = _WRITTEN_AS
    ds.is_implicit_VR, ds.is_little_endian = False, True
    ds.PixelData = encapsulate(streams, has_bot=True)
    ds["PixelData"].VR = "OB"
    ds["PixelData"].is_undefined_length = True
    if int(ds.SamplesPerPixel) == 3:
        ds.PlanarConfiguration = 0
        if colour_transform:
            ds.PhotometricInterpretation = "YBR_RCT" if codec.lossless else "YBR_ICT"
    if not codec.lossless and codec.key != "jxl_recompression":
        ds.LossyImageCompression = "01"
        ds.LossyImageCompressionMethod = "ISO_15444_15" if codec.family == "htj2k" else "ISO_18181_1"
    temp = os.path.join(out_dir, ".work", name + ".tmp.dcm")
    ds.save_as(temp, write_like_original=False)
    with open(temp, "rb") as f:
        data = with_transfer_syntax(f.read(), codec.uid)
    os.remove(temp)
    out = os.path.join(out_dir, name + ".dcm")
    with open(out, "wb") as f:
        f.write(data)
    return out


def _not_made_reason(codec, signed, source_name):
    if codec.key == "jxl_recompression" and source_name not in RECOMPRESSED:
        return "JPEG XL recompression is made from the 8-bit JPEG baseline files only"
    if source_name in LOSSLESS_ONLY and not codec.lossless:
        return "only lossless transfer syntaxes are made from this source"
    if signed and not codec.lossless:
        return ("signed samples are coded as the unsigned patterns of their stored values (OpenJPH 0.9's tools "
                "ignore -signed, JPEG XL has no signed samples); lossy coding of those patterns wraps at zero")
    return None


def _comparison(codec, bits):
    if codec.lossless:
        return "exact", None
    if codec.key == "jxl_recompression":
        return "tolerance", None  # set from the JPEG file's rule
    # Conforming decoders round the irreversible wavelet (HTJ2K) and the
    # XYB/DCT arithmetic (JPEG XL) differently.
    return "tolerance", (1 if bits <= 8 else 2) if codec.family == "htj2k" else (2 if bits <= 8 else 4)


def build_one(codec, source_name, src_path, attrs, src_values, out_dir, versions, jpeg_entry=None):
    """The file of one source in one codec and its manifest entry, or (None, reason) when not made."""
    name = "%s_%s" % (source_name, codec.key)
    signed, bits = attrs["pixel_representation"] == 1, attrs["bits_stored"]
    reason = _not_made_reason(codec, signed, source_name)
    if reason:
        return None, {"source": source_name, "transfer_syntax_uid": codec.uid, "name": name, "reason": reason}
    work = os.path.join(out_dir, ".work")
    streams, decoded = [], []
    jpegs = None
    if jpeg_entry is not None:
        jpegs = fragments(pydicom.dcmread(os.path.join(out_dir, jpeg_entry["file"])).PixelData)[1:]
    patterns = _pattern(src_values, bits)
    for k, frame in enumerate(patterns):
        stem = "%s.%d" % (name, k)
        try:
            if codec.family == "htj2k":
                stream, values = _htj2k_frame(codec, frame, bits, work, stem)
            else:
                stream, values = _jxl_frame(codec, frame, bits, work, stem, jpegs[k] if jpegs else None)
        except ToolFailed as e:
            # Every file here is one these tools can make: a failure is a fault to see.
            raise SystemExit("%s: %s" % (name, str(e).replace(work + "/", "")))
        streams.append(stream)
        decoded.append(values)
    decoded = np.stack(decoded) & ((1 << bits) - 1)
    if signed:
        decoded = np.where(decoded >> (bits - 1), decoded - (1 << bits), decoded)
    error = {"max_abs": int(np.abs(decoded - src_values).max())}
    if codec.lossless and error["max_abs"]:
        raise SystemExit("%s: a lossless syntax, but the reference decoder differs from the source by up to %d"
                         % (name, error["max_abs"]))
    colour_transform = codec.family == "htj2k" and attrs["samples_per_pixel"] == 3
    # A recompressed JPEG keeps the attributes of the JPEG file (YBR_FULL_422 colour, lossy).
    written_from = os.path.join(out_dir, jpeg_entry["file"]) if jpeg_entry else src_path
    out = _write_file(written_from, codec, name, streams, out_dir, colour_transform)
    tool = "ojph_expand (OpenJPH {openjph-tools})" if codec.family == "htj2k" else "djxl (libjxl {libjxl-tools})"
    compare, tolerance = _comparison(codec, bits)
    if jpeg_entry is not None:
        # Held to what the JPEG decoder gives for the JPEG it came from.
        with open(os.path.join(out_dir, jpeg_entry["reference"]), "rb") as f:
            data = f.read()
        tolerance = jpeg_entry["tolerance_max_abs"]
        reference_label = jpeg_entry["reference_decoder"] + ", of " + jpeg_entry["file"]
        jpeg_values = np.frombuffer(data, dtype=np.uint8).astype(np.int64).reshape(decoded.shape)
        second = {"decoder": tool.format(**versions) + " decoding the pixels",
                  "max_abs_diff_from_reference": int(np.abs(decoded - jpeg_values).max())}
        error = {"max_abs": int(np.abs(jpeg_values - src_values).max())}
    else:
        data = reference_bytes(decoded, attrs["bits_allocated"], signed)
        reference_label, second = tool.format(**versions), None
    with open(os.path.join(out_dir, name + ".pixels.raw"), "wb") as f:
        f.write(data)
    spp = attrs["samples_per_pixel"]
    ds = pydicom.dcmread(out, stop_before_pixels=True)
    entry = {
        "file": name + ".dcm",
        "source": source_name,
        "transfer_syntax_uid": codec.uid,
        "transfer_syntax_name": codec.name,
        "lossless": codec.lossless,
        **{k: v for k, v in attrs.items() if k not in ("transfer_syntax_uid", "sop_instance_uid")},
        "photometric_interpretation": str(ds.PhotometricInterpretation),
        "planar_configuration": int(ds.PlanarConfiguration) if spp == 3 else attrs["planar_configuration"],
        "lossy_image_compression": None if codec.lossless else "01",
        "sop_instance_uid": str(ds.SOPInstanceUID),
        "pixel_data_vr": "OB",
        "bytes": os.path.getsize(out),
        "produced_by": ["%s per frame, codestreams wrapped by pydicom" % (
            "ojph_compress " + " ".join(codec.options) if codec.family == "htj2k"
            else "cjxl %s %s" % ("FRAME.jpg" if jpeg_entry else "FRAME.pnm", " ".join(codec.options)))]
        + (["from the frames of " + jpeg_entry["file"]] if jpeg_entry else []),
        "attempts_failed": None,
        "codestream": _summary(codec, streams),
        "reference": name + ".pixels.raw",
        "reference_bytes": len(data),
        "reference_sha256": sha256_hex(data),
        "reference_decoder": reference_label,
        "reference_photometric": "RGB" if spp == 3 else attrs["photometric_interpretation"],
        "reference_colour": None if spp == 1 else (
            "RGB after the inverse component transform, applied by ojph_expand" if colour_transform
            else "RGB as the decoder gives it"),
        "second_decoder": second,
        "further_decoders": None,
        "pixels_equal_source": error["max_abs"] == 0,
        "error_vs_source": error,
        "compare": compare,
        "tolerance_max_abs": tolerance,
    }
    if signed:
        entry["note"] = "signed stored values coded as their unsigned %d-bit patterns" % bits
    return entry, None


def build(sources, out_dir, work, versions, files):
    """Entries and not-made records for every source in every HTJ2K and JPEG XL syntax.

    `sources` maps a matrix source's name to (path, attrs, stored values);
    `files` are the matrix entries made so far (the JPEG files come from there)."""
    from matrix import _attrs  # one reader of a file's attributes

    described = []
    chosen = {name: sources[name] for name in SOURCE_NAMES}
    for name in DERIVED:
        path, about = _derive(name, sources, work)
        attrs = _attrs(path)
        values, _ = stored_values(path, attrs["bits_stored"], attrs["pixel_representation"] == 1)
        chosen[name] = (path, attrs, values)
        described.append({**about, **{k: attrs[k] for k in (
            "rows", "columns", "samples_per_pixel", "bits_allocated", "bits_stored", "pixel_representation",
            "photometric_interpretation", "number_of_frames", "planar_configuration")}})
    jpeg_of = {f["source"]: f for f in files if f["transfer_syntax_uid"] == "1.2.840.10008.1.2.4.50"}
    made, not_made = [], []
    for codec in CODECS:
        for name, (path, attrs, values) in chosen.items():
            jpeg_entry = jpeg_of.get(name) if codec.key == "jxl_recompression" else None
            if codec.key == "jxl_recompression" and name in RECOMPRESSED and jpeg_entry is None:
                raise SystemExit("%s_jxl_recompression: the matrix has no JPEG baseline file of %s" % (name, name))
            entry, failure = build_one(codec, name, path, attrs, values, out_dir, versions, jpeg_entry)
            (made if entry else not_made).append(entry or failure)
    return made, not_made, described
