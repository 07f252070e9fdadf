"""real/: the sample files of Debian's python3-pydicom, copied unchanged, and
real-index.json: what pydicom reads from each of them."""

import os
import shutil

import pydicom
import pydicom.data

from common import publish, scratch_dir, write_json

SAMPLES = os.path.join(os.path.dirname(pydicom.data.__file__), "test_files")
IMAGE_ATTRIBUTES = (("rows", "Rows"), ("columns", "Columns"), ("samples_per_pixel", "SamplesPerPixel"),
                    ("bits_allocated", "BitsAllocated"), ("bits_stored", "BitsStored"),
                    ("pixel_representation", "PixelRepresentation"))


def _describe(path, rel):
    with open(path, "rb") as f:
        head = f.read(132)
    entry = {"file": rel, "bytes": os.path.getsize(path), "preamble_and_DICM": head[128:132] == b"DICM"}
    try:
        ds = pydicom.dcmread(path, force=True)
        meta = getattr(ds, "file_meta", None)
        entry["transfer_syntax_uid"] = str(meta.TransferSyntaxUID) if meta is not None and "TransferSyntaxUID" in meta else None
        entry["sop_class_uid"] = str(ds.SOPClassUID) if "SOPClassUID" in ds else None
        entry["modality"] = str(ds.Modality) if "Modality" in ds else None
        entry["has_pixel_data"] = "PixelData" in ds
        if entry["has_pixel_data"]:
            for key, keyword in IMAGE_ATTRIBUTES:
                value = ds[keyword].value if keyword in ds else None
                entry[key] = None if value is None else int(value)
            entry["photometric_interpretation"] = str(ds.PhotometricInterpretation) if "PhotometricInterpretation" in ds else None
            frames = ds["NumberOfFrames"].value if "NumberOfFrames" in ds else None
            entry["number_of_frames_attribute"] = None if frames is None else str(frames)
    except Exception as e:  # noqa: BLE001 - not DICOM, or broken on purpose: the error is the fact recorded
        entry["pydicom_error"] = type(e).__name__
    return entry


def build(out_root, versions):
    built = scratch_dir(out_root, "real")
    os.rmdir(built)
    shutil.copytree(SAMPLES, built, symlinks=True)
    files = []
    for folder, subfolders, names in os.walk(built):
        subfolders.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            files.append(_describe(path, os.path.relpath(path, built)))
    publish(built, out_root, "real")
    write_json(os.path.join(out_root, "real-index.json"), {
        "about": "What pydicom %s reads from each file of real/, the test_files folder of Debian's python3-pydicom "
                 "copied unchanged; some of those files are broken on purpose (real/README.txt)."
                 % versions.get("python3-pydicom"),
        "files": files,
    })
    return len(files)
