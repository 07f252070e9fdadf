"""measure/: Estudio_Medidas, a study whose pixel values and sizes are known,
for the measuring tools, and measure/manifest.json saying what each holds.

One CT slice of 137 x 137 pixels of 0.5 mm (drawn at a whole scale at the
viewer's opening size, so page points fall on known image points), its
patient's name in ISO 8859-1 (Specific Character Set ISO_IR 100): stored
1024 (0 HU with Rescale Intercept -1024) everywhere but a square of stored
1064 (40 HU) and a square of stored 1224 (200 HU). Rescale Type is absent:
a CT's rescaled values are Hounsfield units."""

import os

import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset

from common import publish, scratch_dir, uid, write_json

SIZE = 137
SPACING_MM = 0.5
INTERCEPT = -1024
EXPLICIT_LE = "1.2.840.10008.1.2.1"
CT_IMAGE = "1.2.840.10008.5.1.4.1.1.2"
# name, first column, first row, last column, last row (inclusive), HU
SQUARES = [("fluid", 20, 20, 79, 79, 40), ("bone", 90, 90, 119, 119, 200)]
BACKGROUND_HU = 0
PATIENT_NAME = "Muñoz^José"


def _slice():
    sop = uid("measure/IMAGENES/CT000001")
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID = CT_IMAGE, sop
    meta.TransferSyntaxUID = EXPLICIT_LE
    meta.ImplementationClassUID = uid("implementation")
    meta.ImplementationVersionName = "ZEL_TESTDATA"
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID, ds.SOPInstanceUID = CT_IMAGE, sop
    ds.StudyDate = ds.SeriesDate = ds.ContentDate = "20240315"
    ds.StudyTime, ds.SeriesTime, ds.ContentTime = "101500", "101600", "101700"
    ds.Modality, ds.Manufacturer, ds.ReferringPhysicianName = "CT", "SYNTHETIC", ""
    ds.StudyDescription, ds.SeriesDescription = "MEDIDAS", "Medidas"
    # Written in ISO 8859-1, as Specific Character Set says: the tag browser decodes it.
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = PATIENT_NAME, "MEDIDAS1", "19700101", "O"
    ds.StudyInstanceUID, ds.StudyID = uid("measure/study"), "1"
    ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = uid("measure/series"), 1, 1
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.FrameOfReferenceUID = uid("measure/frame-of-reference")
    ds.ImagePositionPatient = ["0", "0", "0"]
    ds.ImageOrientationPatient = ["1", "0", "0", "0", "1", "0"]
    ds.SliceThickness = "1"
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.PixelSpacing = [str(SPACING_MM), str(SPACING_MM)]
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
    ds.WindowCenter, ds.WindowWidth = "40", "400"
    ds.RescaleIntercept, ds.RescaleSlope = str(INTERCEPT), "1"
    hu = np.full((SIZE, SIZE), BACKGROUND_HU, dtype=np.int64)
    for _, x0, y0, x1, y1, value in SQUARES:
        hu[y0:y1 + 1, x0:x1 + 1] = value
    ds.PixelData = (hu - INTERCEPT).astype("<u2").tobytes()
    ds["PixelData"].VR = "OW"
    return ds


def build(out_root, versions):
    built = scratch_dir(out_root, "measure")
    images = os.path.join(built, "Estudio_Medidas", "IMAGENES")
    os.makedirs(images)
    _slice().save_as(os.path.join(images, "CT000001"), write_like_original=False)
    write_json(os.path.join(built, "manifest.json"), {
        "study": "Estudio_Medidas/IMAGENES",
        "file": "CT000001",
        "patient_name": PATIENT_NAME,
        "specific_character_set": "ISO_IR 100",
        "size": SIZE,
        "pixel_spacing_mm": SPACING_MM,
        "rescale_intercept": INTERCEPT,
        "background_hu": BACKGROUND_HU,
        "squares": [{"name": n, "x0": x0, "y0": y0, "x1": x1, "y1": y1, "hu": v} for n, x0, y0, x1, y1, v in SQUARES],
    })
    publish(built, out_root, "measure")
    return 1
