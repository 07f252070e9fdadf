"""render/: 8-bit greyscale renders by DCMTK's dcm2pnm beside the exact file
each was made from, and how they compare with the window formulas.

dcm2pnm windows with DICOM PS3.3 C.11.2.1.2.1 LINEAR, which it evaluates as
offset + x * gradient in double precision and truncates; MONOCHROME1 swaps
the output range, and a fractional modality value is truncated first. The
builder checks that model against every pixel and stops if it does not hold,
so the manifest's figures describe a render that is understood. The viewer
draws LINEAR_EXACT, floor(((x - c) / w + 0.5) * 255); the manifest gives the
histogram of (render - that) for each case."""

import os
import shutil

import numpy as np
import pydicom

from common import parallel_map, publish, run, scratch_dir, sha256_hex, write_json
from dicom_bits import stored_values

# name, file (relative to the corpus), dcmodify changes, dcm2pnm window options, description
CASES = [
    ("ct_file_window", "real/CT_small.dcm", [["-i", "(0028,1050)=40\\-600"], ["-i", "(0028,1051)=400\\1500"]], ["+Wi", "1"],
     "CT with two windows written into the file (40/400 and -600/1500); +Wi 1 takes the first"),
    ("ct_explicit_window", "real/CT_small.dcm", [], ["+Ww", "50", "350"], "CT, window centre 50 width 350 given to dcm2pnm"),
    ("ct_narrow_window", "real/CT_small.dcm", [], ["+Ww", "40", "80"],
     "CT, narrow window 40/80, where LINEAR and LINEAR_EXACT differ most"),
    ("gray8_monochrome1", "ts/gray8_explicit_le.dcm", [["-m", "(0028,0004)=MONOCHROME1"]], ["+Ww", "128", "200"],
     "8-bit test pattern relabelled MONOCHROME1, window 128/200"),
    ("ct_monochrome1_file_window", "real/CT_small.dcm",
     [["-m", "(0028,0004)=MONOCHROME1"], ["-i", "(0028,1050)=40"], ["-i", "(0028,1051)=400"]], ["+Wi", "1"],
     "CT relabelled MONOCHROME1 with the window 40/400 written into the file"),
    ("cr_monochrome1_real", "real/dicomdirtests/77654033/CR1/6154", [], ["+Wi", "1"],
     "real CR, MONOCHROME1, 12 bits stored, Rescale Slope 0.684 and Intercept 200, its own window 1600/2800"),
]


def _read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P5" or fields[3] != b"255":
        raise ValueError("%s: not an 8-bit binary PGM" % path)
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(data, np.uint8, count=width * height, offset=at + 1).reshape(height, width)


def _histogram(rendered, predicted):
    d = rendered.astype(np.int64) - predicted.astype(np.int64)
    values, counts = np.unique(d, return_counts=True)
    return {"pixels_differing": int(np.count_nonzero(d)), "max_abs_diff": int(np.abs(d).max()),
            "diff_histogram": {str(int(v)): int(n) for v, n in zip(values, counts)}}


def _formulas(stored, slope, intercept, c, w, monochrome1, rendered):
    x = stored.astype(np.float64) * slope + intercept
    # dcm2pnm: integer modality value, LINEAR as offset + x * gradient, truncated.
    xi = np.trunc(x)
    low, high = (255.0, 0.0) if monochrome1 else (0.0, 255.0)
    gradient = (high - low) / (w - 1)
    offset = high - ((c - 0.5) / (w - 1) + 0.5) * (high - low)
    below, above = xi <= c - 0.5 - (w - 1) / 2, xi > c - 0.5 + (w - 1) / 2
    linear = np.where(below, low, np.where(above, high, np.trunc(offset + xi * gradient)))
    # LINEAR_EXACT as the viewer draws it: clamp, invert for MONOCHROME1, then floor.
    exact = np.clip(((x - c) / w + 0.5) * 255, 0, 255)
    if monochrome1:
        exact = 255 - exact
    return {
        "ps3_3_linear_as_dcmtk": _histogram(rendered, linear),
        "linear_exact_floor": _histogram(rendered, np.floor(exact)),
        "linear_exact_round_half_up": _histogram(rendered, np.floor(exact + 0.5)),
    }


def _window(ds, options):
    if options[0] == "+Ww":
        return float(options[1]), float(options[2])
    index = int(options[1]) - 1
    centre, width = ds["WindowCenter"].value, ds["WindowWidth"].value
    pick = lambda v: float(v[index] if isinstance(v, pydicom.multival.MultiValue) else v)  # noqa: E731
    return pick(centre), pick(width)


def _render(case, out_dir, out_root):
    name, source, changes, options, description = case
    dcm = os.path.join(out_dir, name + ".dcm")
    shutil.copyfile(os.path.join(out_root, source), dcm)
    shown_changes = []
    for change in changes:
        run(["dcmodify", "-nb", *change, dcm])
        shown_changes.append(" ".join(["dcmodify", "-nb", *change, name + ".dcm"]))
    pgm, png = name + ".pgm", name + ".png"
    run(["dcm2pnm", *options, dcm, os.path.join(out_dir, pgm)])
    # -mf: no time stamp in the PNG, so the same input gives the same bytes.
    run(["dcm2pnm", *options, "+on", "-il", "-mf", dcm, os.path.join(out_dir, png)])
    ds = pydicom.dcmread(dcm)
    values, _ = stored_values(dcm, int(ds.BitsStored), int(ds.PixelRepresentation) == 1)
    stored = values[0, :, :, 0]
    slope = float(ds.RescaleSlope) if "RescaleSlope" in ds else 1.0
    intercept = float(ds.RescaleIntercept) if "RescaleIntercept" in ds else 0.0
    centre, width = _window(ds, options)
    photometric = str(ds.PhotometricInterpretation)
    rendered = _read_pgm(os.path.join(out_dir, pgm))
    agreement = _formulas(stored, slope, intercept, centre, width, photometric == "MONOCHROME1", rendered)
    if agreement["ps3_3_linear_as_dcmtk"]["pixels_differing"]:
        raise SystemExit("render %s: dcm2pnm no longer follows the LINEAR model: %s" % (name, agreement["ps3_3_linear_as_dcmtk"]))
    return {
        "case": name,
        "description": description,
        "dicom": name + ".dcm",
        "dicom_from": source,
        "dicom_changes": shown_changes,
        "dcm2pnm_options": options,
        "commands": [" ".join(["dcm2pnm", *options, name + ".dcm", pgm]),
                     " ".join(["dcm2pnm", *options, "+on", "-il", "-mf", name + ".dcm", png])],
        "window_center": centre,
        "window_width": width,
        "photometric_interpretation": photometric,
        "rescale_slope": slope,
        "rescale_intercept": intercept,
        "rows": int(ds.Rows),
        "columns": int(ds.Columns),
        "output_pgm": pgm,
        "output_png": png,
        "output_sha256": sha256_hex(rendered.tobytes()),
        "agreement_with_formulas": agreement,
    }


def build(out_root, versions):
    out_dir = scratch_dir(out_root, "render")
    cases = parallel_map(lambda case: _render(case, out_dir, out_root), CASES)
    write_json(os.path.join(out_dir, "manifest.json"), {
        "about": "8-bit renders by DCMTK %s dcm2pnm of the .dcm beside each. x is the modality value, stored * Rescale "
                 "Slope + Rescale Intercept (dcm2pnm applies the modality transform by default)." % versions.get("dcmtk"),
        "dcm2pnm_linear_window": {
            "formula": "DICOM PS3.3 C.11.2.1.2.1 LINEAR: 0 for x <= c - 0.5 - (w - 1) / 2, 255 for x > c - 0.5 + (w - 1) / 2, "
                       "else ((x - (c - 0.5)) / (w - 1) + 0.5) * 255 truncated; DCMTK computes it as offset + x * gradient "
                       "in double precision, so x exactly on the upper edge gives 254. MONOCHROME1 gives trunc(255 - f).",
            "modality_values": "DCMTK keeps x in an integer type: a fractional x (Rescale Slope 0.684) is truncated first.",
            "checked": "agreement_with_formulas.ps3_3_linear_as_dcmtk matches every pixel of every case; the builder "
                       "stops when it does not",
            "versus_viewer_formula": "the viewer draws LINEAR_EXACT, floor(((x - c) / w + 0.5) * 255) clamped to 0..255 "
                                     "and inverted for MONOCHROME1 before the floor; agreement_with_formulas."
                                     "linear_exact_floor gives the histogram of (render - that) per case. For w >= 256 "
                                     "the two differ by at most 1 grey level (2 for MONOCHROME1); narrow windows by more.",
        },
        "cases": cases,
    })
    publish(out_dir, out_root, "render")
    return len(cases)
