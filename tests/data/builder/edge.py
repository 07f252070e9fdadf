"""edge/: images whose values are real numbers or whose encodings are less
common, written with pydicom and zlib, each with what it must show:

- pet_tiny_slope.dcm: 16-bit PET-like bands, Rescale Slope 5.9e-8, no window;
- float_map.dcm: a parametric map of 32-bit floats (Float Pixel Data) between
  0 and 0.004, no window;
- palette_segmented.dcm: PALETTE COLOR with Segmented Red/Green/Blue Palette
  Color Lookup Table Data (DICOM PS3.3 C.7.9.2) only, using discrete, linear
  and indirect segments; the expected colours come from pydicom's own
  expansion of those tables;
- deflated_frames_16.dcm and segmentation_1bit_deflated.dcm: Deflated Image
  Frame Compression (DICOM PS3.5, section 8.2.16), each frame one raw deflate
  stream in a fragment of its own, 16-bit greyscale and 1-bit segmentation
  frames (whose bits do not fill their last byte); beside each, the same
  frames in Explicit VR Little Endian.

manifest.json gives, for each file, its bands (a region and the value or
colour it holds) so that tests can check the drawn structure."""

import os
import zlib

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom._uid_dict import UID_dictionary
from pydicom.pixel_data_handlers.util import apply_color_lut

from common import publish, scratch_dir, uid, write_json

EXPLICIT_LE = "1.2.840.10008.1.2.1"
DEFLATED_FRAMES = "1.2.840.10008.1.2.8.1"
ROWS, COLUMNS = 64, 64

# Debian's pydicom predates this transfer syntax: named here so that it writes
# the encapsulated pixel data as it does for any compressed syntax.
UID_dictionary.setdefault(DEFLATED_FRAMES, ("Deflated Image Frame Compression", "Transfer Syntax", "", "", "DeflatedImageFrameCompression"))


def _dataset(key, sop_class, rows, columns, syntax=EXPLICIT_LE):
    meta = FileMetaDataset()
    meta.FileMetaInformationGroupLength = 0  # computed when written
    meta.FileMetaInformationVersion = b"\0\1"
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = uid(key + ":sop")
    meta.TransferSyntaxUID = syntax
    meta.ImplementationClassUID = uid("zel-testdata-implementation")
    ds = Dataset()
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID = uid("edge:study")
    ds.SeriesInstanceUID = uid(key + ":series")
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    ds.SeriesDescription = key
    ds.PatientName = "Edge^Cases"
    ds.PatientID = "EDGE"
    ds.Rows = rows
    ds.Columns = columns
    ds.SamplesPerPixel = 1
    return ds


def _save(ds, path):
    # write_like_original: pydicom does not know every transfer syntax written here.
    ds.save_as(path, write_like_original=True)


def _bands(values):
    """ROWS x COLUMNS with one vertical band per value, left to right."""
    image = np.zeros((ROWS, COLUMNS), dtype=np.asarray(values).dtype)
    width = COLUMNS // len(values)
    for i, v in enumerate(values):
        image[:, i * width:(i + 1) * width] = v
    return image, [{"columns": [i * width, (i + 1) * width], "value": v.item()} for i, v in enumerate(values)]


def _pet_tiny_slope(out):
    ds = _dataset("pet_tiny_slope", "1.2.840.10008.5.1.4.1.1.128", ROWS, COLUMNS)
    ds.Modality = "PT"
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = 16
    ds.BitsStored = 16
    ds.HighBit = 15
    ds.PixelRepresentation = 0
    ds.RescaleSlope = "5.9E-08"
    ds.RescaleIntercept = "0"
    image, bands = _bands(np.array([0, 8000, 16000, 24000, 32000], dtype=np.uint16))
    ds.PixelData = image.tobytes()
    _save(ds, os.path.join(out, "pet_tiny_slope.dcm"))
    return {"file": "pet_tiny_slope.dcm", "what": "16-bit bands, Rescale Slope 5.9e-8, no window", "slope": 5.9e-8,
            "bands": bands}


def _float_map(out):
    ds = _dataset("float_map", "1.2.840.10008.5.1.4.1.1.30", ROWS, COLUMNS)
    ds.Modality = "MR"
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = 32
    image, bands = _bands(np.array([0.0, 0.001, 0.002, 0.003, 0.004], dtype=np.float32))
    ds.FloatPixelData = image.astype("<f4").tobytes()
    _save(ds, os.path.join(out, "float_map.dcm"))
    return {"file": "float_map.dcm", "what": "Float Pixel Data bands between 0 and 0.004, no window", "bands": bands}


def _segments_red():
    # 16 discrete entries, a linear segment of 200 to the top, 40 discrete entries at the top: 256 entries
    return [0, 16] + list(range(0, 65536, 4096)) + [1, 200, 65535] + [0, 40] + [65535] * 40


def _segments_green():
    # one discrete entry at 0, then one linear segment of 255 entries up to the top
    return [0, 1, 0, 1, 255, 65535]


def _segments_blue():
    # a discrete entry at the top and a linear segment of 100 down to 0 (101 entries); an indirect
    # segment that copies those two segments (their byte offset, 0, least significant word first);
    # a last linear segment of 54 up to the middle: 256 entries
    return [0, 1, 65535, 1, 100, 0] + [2, 2, 0, 0] + [1, 54, 32768]


def _palette_segmented(out):
    ds = _dataset("palette_segmented", "1.2.840.10008.5.1.4.1.1.7", ROWS, COLUMNS)
    ds.Modality = "OT"
    ds.PhotometricInterpretation = "PALETTE COLOR"
    ds.BitsAllocated = 8
    ds.BitsStored = 8
    ds.HighBit = 7
    ds.PixelRepresentation = 0
    for colour, segments in (("Red", _segments_red()), ("Green", _segments_green()), ("Blue", _segments_blue())):
        setattr(ds, colour + "PaletteColorLookupTableDescriptor", [256, 0, 16])
        words = np.array(segments, dtype="<u2")
        element = "Segmented%sPaletteColorLookupTableData" % colour
        setattr(ds, element, words.tobytes())
        ds[element].VR = "OW"
    image, bands = _bands(np.array([0, 10, 100, 150, 255], dtype=np.uint8))
    ds.PixelData = image.tobytes()
    path = os.path.join(out, "palette_segmented.dcm")
    _save(ds, path)
    # pydicom's own expansion, scaled to 8 bits as the viewer draws (the high byte of each 16-bit entry).
    rgb = apply_color_lut(image, pydicom.dcmread(path))
    for band in bands:
        r, g, b = (int(c) >> 8 for c in rgb[0, band["columns"][0]])
        band["rgb"] = [r, g, b]
    return {"file": "palette_segmented.dcm", "what": "PALETTE COLOR with segmented tables only", "bands": bands}


def _deflate_raw(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def _frames_file(out, name, key, sop_class, frames, bits, native_bytes, frame_bytes):
    """The same frames twice: deflated frame by frame, and native in Explicit VR Little Endian."""
    written = []
    for syntax, suffix in ((DEFLATED_FRAMES, "_deflated"), (EXPLICIT_LE, "_explicit_le")):
        ds = _dataset(key, sop_class, frames[0].shape[0], frames[0].shape[1], syntax)
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.BitsAllocated = bits
        ds.BitsStored = bits
        ds.HighBit = bits - 1
        ds.PixelRepresentation = 0
        ds.NumberOfFrames = len(frames)
        if syntax == DEFLATED_FRAMES:
            ds.PixelData = encapsulate([_deflate_raw(frame_bytes(f)) for f in frames], has_bot=True)
            ds["PixelData"].is_undefined_length = True
        else:
            ds.PixelData = native_bytes(frames)
        ds["PixelData"].VR = "OB" if syntax == DEFLATED_FRAMES or bits == 1 else "OW"
        path = name + suffix + ".dcm"
        _save(ds, os.path.join(out, path))
        written.append(path)
    return written


def _deflated_frames_16(out):
    ramp = np.add.outer(np.arange(ROWS), np.arange(COLUMNS)).astype(np.uint16) * 300
    frames = [ramp, ramp[::-1].copy(), np.full((ROWS, COLUMNS), 4000, dtype=np.uint16)]
    deflated, native = _frames_file(out, "deflated_frames_16", "deflated_frames_16", "1.2.840.10008.5.1.4.1.1.7", frames, 16,
                                    lambda fs: b"".join(f.astype("<u2").tobytes() for f in fs),
                                    lambda f: f.astype("<u2").tobytes())
    return {"file": deflated, "same_as": native, "what": "16-bit frames, each deflated on its own", "frames": len(frames)}


def _segmentation_1bit(out):
    rows, columns = 10, 13  # 130 bits: a frame does not end on a byte
    y, x = np.mgrid[0:rows, 0:columns]
    frames = [((x + y) % 2).astype(np.uint8), (x < 6).astype(np.uint8), (y >= 5).astype(np.uint8)]
    deflated, native = _frames_file(out, "segmentation_1bit", "segmentation_1bit", "1.2.840.10008.5.1.4.1.1.66.4", frames, 1,
                                    # native 1-bit frames follow one another bit by bit
                                    lambda fs: np.packbits(np.concatenate([f.ravel() for f in fs]), bitorder="little").tobytes(),
                                    # a deflated frame holds its own bits from the first bit of its first byte
                                    lambda f: np.packbits(f.ravel(), bitorder="little").tobytes())
    return {"file": deflated, "same_as": native, "what": "1-bit segmentation frames (10 x 13), each deflated on its own",
            "frames": len(frames), "pixels": [f.ravel().tolist() for f in frames]}


def build(out_root, versions):
    out = scratch_dir(out_root, "edge")
    files = [_pet_tiny_slope(out), _float_map(out), _palette_segmented(out), _deflated_frames_16(out), _segmentation_1bit(out)]
    write_json(os.path.join(out, "manifest.json"), {"pydicom": versions.get("python3-pydicom"), "files": files})
    publish(out, out_root, "edge")
    return len(files)
