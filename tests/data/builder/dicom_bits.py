"""Reading what the tools wrote: stored pixel values of native files, the
fragments and codestream headers of encapsulated ones, and rewriting the
transfer syntax of a file's meta group (DCMTK's dcmodify will not touch group
0002)."""

import struct

import numpy as np
import pydicom

IMPLICIT_LE = "1.2.840.10008.1.2"
EXPLICIT_LE = "1.2.840.10008.1.2.1"
DEFLATED_LE = "1.2.840.10008.1.2.1.99"
EXPLICIT_BE = "1.2.840.10008.1.2.2"
RLE = "1.2.840.10008.1.2.5"
NATIVE = {IMPLICIT_LE, EXPLICIT_LE, DEFLATED_LE, EXPLICIT_BE}
J2K = {"1.2.840.10008.1.2.4.90", "1.2.840.10008.1.2.4.91", "1.2.840.10008.1.2.4.92"}


def frame_count(ds):
    value = ds.get("NumberOfFrames")
    return int(value) if value not in (None, "") else 1


def stored_values(path, bits_stored, signed):
    """Stored values of a native little-endian file as int64[frames, rows, columns, samples].

    Each value is masked to `bits_stored` and sign-extended when `signed`; colour
    stored plane by plane is re-interleaved. Bit depth comes from the caller
    because decoders may rewrite Bits Stored (gdcmconv --raw does for J2K)."""
    ds = pydicom.dcmread(path)
    syntax = str(ds.file_meta.TransferSyntaxUID)
    if syntax not in (IMPLICIT_LE, EXPLICIT_LE):
        raise ValueError("%s: expected native little endian, found %s" % (path, syntax))
    rows, cols, spp = int(ds.Rows), int(ds.Columns), int(ds.SamplesPerPixel)
    frames = frame_count(ds)
    dtype = {8: np.uint8, 16: np.dtype("<u2"), 32: np.dtype("<u4")}[int(ds.BitsAllocated)]
    count = rows * cols * spp * frames
    data = ds.PixelData
    if len(data) < count * np.dtype(dtype).itemsize:
        raise ValueError("%s: Pixel Data holds fewer bytes than its attributes need" % path)
    values = np.frombuffer(data, dtype=dtype, count=count).astype(np.int64) & ((1 << bits_stored) - 1)
    if signed:
        values = np.where(values >> (bits_stored - 1), values - (1 << bits_stored), values)
    by_plane = spp > 1 and int(ds.get("PlanarConfiguration", 0) or 0) == 1
    if by_plane:
        values = values.reshape(frames, spp, rows, cols).transpose(0, 2, 3, 1)
    return values.reshape(frames, rows, cols, spp), str(ds.PhotometricInterpretation)


def reference_bytes(values, bits_allocated, signed):
    """The reference layout: little-endian samples of bits_allocated / 8 bytes, interleaved, frame after frame."""
    kind = ("<i%d" if signed else "<u%d") % (bits_allocated // 8)
    return np.ascontiguousarray(values.astype(kind)).tobytes()


# ---------------------------------------------------------------- encapsulated data


def fragments(pixel_data):
    """The items of an encapsulated Pixel Data value: the offset table first, then the fragments."""
    items, at = [], 0
    while at + 8 <= len(pixel_data):
        group, element, length = struct.unpack_from("<HHI", pixel_data, at)
        at += 8
        if (group, element) == (0xFFFE, 0xE0DD):
            break
        items.append(pixel_data[at:at + length])
        at += length
    return items


def _jpeg_summary(data):
    """SOF precision and components, lossless selection value, JPEG-LS NEAR and interleave."""
    out, at = {}, 2
    if data[:2] != b"\xff\xd8":
        return {"format": "not a JPEG stream"}
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        if marker == 0xFF:
            at += 1
            continue
        length = struct.unpack_from(">H", data, at + 2)[0]
        segment = data[at + 4:at + 2 + length]
        if marker in (0xC0, 0xC1, 0xC2, 0xC3, 0xF7):
            out["format"] = "JPEG-LS" if marker == 0xF7 else "JPEG"
            out["sof_marker"] = "FF%02X" % marker
            out["precision"], out["rows"], out["columns"], ncomp = struct.unpack_from(">BHHB", segment, 0)
            out["components"] = [{"id": segment[6 + 3 * i], "sampling": "%dx%d" % (segment[7 + 3 * i] >> 4, segment[7 + 3 * i] & 15)}
                                 for i in range(ncomp)]
        elif marker == 0xEE and segment[:5] == b"Adobe":
            out["adobe_transform"] = segment[11]
        elif marker == 0xDA:
            ns = segment[0]
            after = segment[1 + 2 * ns:]
            if out.get("sof_marker") == "FFC3":
                out["selection_value"] = after[0]
            elif out.get("format") == "JPEG-LS":
                out["near"], out["interleave_mode"] = after[0], after[1]
            break
        at += 2 + length
    return out


def _j2k_summary(data):
    start = data.find(b"\xff\x4f\xff\x51")
    if start < 0:
        return {"format": "not a JPEG 2000 codestream"}
    siz = start + 4
    size_length = struct.unpack_from(">H", data, siz)[0]
    # SIZ: Lsiz(2) Rsiz(2) Xsiz(4) Ysiz(4) offsets and tiles(24) Csiz(2), then Ssiz XRsiz YRsiz per component
    columns, rows = struct.unpack_from(">II", data, siz + 4)
    ncomp = struct.unpack_from(">H", data, siz + 36)[0]
    comps = [{"precision": (data[siz + 38 + 3 * i] & 0x7F) + 1, "signed": bool(data[siz + 38 + 3 * i] & 0x80)}
             for i in range(ncomp)]
    out = {"format": "JPEG 2000", "jp2_box": start > 0, "rows": rows, "columns": columns, "components": comps}
    cod = data.find(b"\xff\x52", siz + size_length)
    if cod > 0:
        # COD: Lcod(2) Scod(1) SGcod = order(1) layers(2) MCT(1); SPcod = levels, cb w, cb h, style, transform
        out["multiple_component_transform"] = bool(data[cod + 8])
        out["wavelet"] = "5-3 reversible" if data[cod + 13] == 1 else "9-7 irreversible"
    return out


def codestream_summary(path):
    ds = pydicom.dcmread(path)
    syntax = str(ds.file_meta.TransferSyntaxUID)
    if syntax in NATIVE:
        return None
    items = fragments(ds.PixelData)
    table, frags = items[0], items[1:]
    out = {"fragments": len(frags), "basic_offset_table_entries": len(table) // 4}
    if not frags:
        return out
    first = frags[0]
    if syntax == RLE:
        out.update({"format": "RLE", "segments": struct.unpack_from("<I", first, 0)[0]})
    elif syntax in J2K:
        out.update(_j2k_summary(first))
    else:
        out.update(_jpeg_summary(first))
    return out


# ---------------------------------------------------------------- file meta


def _meta_elements(data):
    """(tag, vr, value) of group 0002 of an explicit VR little-endian meta group, and where the data set starts."""
    if data[128:132] != b"DICM":
        raise ValueError("no DICM prefix")
    at, out = 132, []
    while at + 8 <= len(data) and struct.unpack_from("<H", data, at)[0] == 2:
        element = struct.unpack_from("<H", data, at + 2)[0]
        vr = data[at + 4:at + 6]
        if vr in (b"OB", b"OW", b"UN", b"SQ", b"UT"):
            length, header = struct.unpack_from("<I", data, at + 8)[0], 12
        else:
            length, header = struct.unpack_from("<H", data, at + 6)[0], 8
        out.append((element, vr, data[at + header:at + header + length]))
        at += header + length
    return out, at


def with_transfer_syntax(data, syntax):
    """The bytes of a DICOM file whose (0002,0010) now says `syntax`, everything else unchanged."""
    elements, body_start = _meta_elements(data)
    value = syntax.encode("ascii")
    if len(value) % 2:
        value += b"\0"
    elements = [(e, vr, value if e == 0x0010 else v) for e, vr, v in elements if e != 0x0000]
    encoded = b""
    for element, vr, v in elements:
        if vr in (b"OB", b"OW", b"UN", b"SQ", b"UT"):
            encoded += struct.pack("<HH2sHI", 2, element, vr, 0, len(v)) + v
        else:
            encoded += struct.pack("<HH2sH", 2, element, vr, len(v)) + v
    group_length = struct.pack("<HH2sHI", 2, 0, b"UL", 4, len(encoded))
    return data[:132] + group_length + encoded + data[body_start:]
