"""study/: Estudio_Demo, a delivered study folder in miniature, and
study/manifest.json listing every file and what a scan should make of it.

Series Number order (Torax 1, Abdomen 2) is the opposite of path order, one
file is multi-frame, one is a report without pixels, one is not DICOM, and a
valid image below ARCHIVOS_ADICIONALES shares a name with one in IMAGENES."""

import os

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence

from common import publish, scratch_dir, uid, write_json
from phantom import Section

ROWS, COLS = 96, 80
STUDY_UID = uid("study/Estudio_Demo")
FRAME_OF_REFERENCE = uid("study/Estudio_Demo/frame-of-reference")
EXPLICIT_LE = "1.2.840.10008.1.2.1"
CT_IMAGE = "1.2.840.10008.5.1.4.1.1.2"
MULTIFRAME_GREY_WORD_SC = "1.2.840.10008.5.1.4.1.1.7.3"
BASIC_TEXT_SR = "1.2.840.10008.5.1.4.1.1.88.11"

# series key, Series Number, description, [(file, Instance Number, z)], frames
SERIES = [
    ("Abdomen", 2, "Abdomen 5mm", [("IM000001", 1, -10.0), ("IM000002", 2, -5.0), ("IM000003", 3, 0.0)], 1),
    ("Torax", 1, "Torax 5mm", [("IM000004", 1, 20.0), ("IM000005", 2, 25.0)], 1),
    ("Multiframe", 3, "Multiframe 3 frames", [("IM000006", 1, 0.0)], 3),
]


def _base(sop_class, sop):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID = sop_class, sop
    meta.TransferSyntaxUID = EXPLICIT_LE
    meta.ImplementationClassUID = uid("implementation")
    meta.ImplementationVersionName = "ZEL_TESTDATA"
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, sop
    ds.StudyDate = ds.SeriesDate = ds.ContentDate = "20240315"
    ds.StudyTime, ds.SeriesTime, ds.ContentTime = "101500", "101600", "101700"
    ds.AccessionNumber = "ACC0001"
    ds.Manufacturer = "SYNTHETIC"
    ds.ReferringPhysicianName = ""
    ds.StudyDescription = "ESTUDIO DEMO"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "DEMO^PACIENTE", "DEMO0001", "19700101", "O"
    ds.StudyInstanceUID, ds.StudyID = STUDY_UID, "1"
    return ds


def _image(sop, series_uid, number, instance, description, z, frames, section):
    ds = _base(CT_IMAGE if frames == 1 else MULTIFRAME_GREY_WORD_SC, sop)
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"] if frames == 1 else ["DERIVED", "SECONDARY"]
    ds.Modality = "CT" if frames == 1 else "OT"
    ds.SeriesDescription = description
    ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = series_uid, number, instance
    ds.SliceThickness = "5"
    ds.ImagePositionPatient = ["-200", "-240", "%g" % z]
    ds.ImageOrientationPatient = ["1", "0", "0", "0", "1", "0"]
    ds.FrameOfReferenceUID = FRAME_OF_REFERENCE
    ds.SliceLocation = "%g" % z
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    if frames > 1:
        ds.NumberOfFrames = frames
        ds.FrameIncrementPointer = pydicom.tag.Tag(0x0018, 0x1063)
        ds.FrameTime = "100"
    ds.Rows, ds.Columns = ROWS, COLS
    ds.PixelSpacing = ["0.8", "0.8"]
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
    ds.WindowCenter, ds.WindowWidth = "40", "400"
    ds.RescaleIntercept, ds.RescaleSlope, ds.RescaleType = "-1024", "1", "HU"
    hu = np.stack([section.hounsfield(z / 6.0 + f) for f in range(frames)])
    ds.PixelData = (np.round(hu) + 1024).astype("<i2").tobytes()
    ds["PixelData"].VR = "OW"
    return ds


def _report(sop, series_uid):
    ds = _base(BASIC_TEXT_SR, sop)
    ds.Modality, ds.SeriesDescription = "SR", "Informe"
    ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = series_uid, 4, 1
    ds.ValueType, ds.ContinuityOfContent = "CONTAINER", "SEPARATE"
    ds.CompletionFlag, ds.VerificationFlag = "COMPLETE", "UNVERIFIED"

    def code(value, scheme, meaning):
        c = Dataset()
        c.CodeValue, c.CodingSchemeDesignator, c.CodeMeaning = value, scheme, meaning
        return Sequence([c])

    ds.ConceptNameCodeSequence = code("18782-3", "LN", "Radiology Study observation")
    finding = Dataset()
    finding.RelationshipType, finding.ValueType = "CONTAINS", "TEXT"
    finding.ConceptNameCodeSequence = code("121071", "DCM", "Finding")
    finding.TextValue = "Sin hallazgos (informe de prueba, sin pixeles)."
    ds.ContentSequence = Sequence([finding])
    return ds


def build(out_root, versions):
    built = scratch_dir(out_root, "study")
    root = os.path.join(built, "Estudio_Demo")
    images, extra, meta = (os.path.join(root, d) for d in ("IMAGENES", "ARCHIVOS_ADICIONALES", ".meta"))
    for d in (images, extra, meta):
        os.makedirs(d)
    section = Section(ROWS, COLS)
    files, hierarchy = [], {}

    for key, number, description, members, frames in SERIES:
        series_uid = uid("study/series/" + key)
        instances = []
        for name, instance, z in members:
            sop = uid("study/IMAGENES/" + name)
            _image(sop, series_uid, number, instance, description, z, frames, section).save_as(
                os.path.join(images, name), write_like_original=False)
            instances.append({"dicom_number": instance, "dicom_instance_id": sop, "file_path": "IMAGENES/" + name})
            files.append({"path": "Estudio_Demo/IMAGENES/" + name, "kind": "image" if frames == 1 else "multiframe_image",
                          "series_instance_uid": series_uid, "series_number": number, "instance_number": instance,
                          "number_of_frames_attribute": str(frames) if frames > 1 else None, "has_pixel_data": True,
                          "rows": ROWS, "columns": COLS, "in_series_hierarchy": True})
        hierarchy[str(len(hierarchy))] = {"dicom_series_id": series_uid, "dicom_number": number, "instances": instances}

    report_series, report_sop = uid("study/series/Informe"), uid("study/IMAGENES/IM000007")
    _report(report_sop, report_series).save_as(os.path.join(images, "IM000007"), write_like_original=False)
    hierarchy[str(len(hierarchy))] = {"dicom_series_id": report_series, "dicom_number": 4, "instances": [
        {"dicom_number": 1, "dicom_instance_id": report_sop, "file_path": "IMAGENES/IM000007"}]}
    files.append({"path": "Estudio_Demo/IMAGENES/IM000007", "kind": "structured_report",
                  "series_instance_uid": report_series, "series_number": 4, "instance_number": 1,
                  "number_of_frames_attribute": None, "has_pixel_data": False, "in_series_hierarchy": True})

    with open(os.path.join(images, "LEEME.txt"), "w", encoding="utf-8") as f:
        f.write("Este archivo de texto no es DICOM.\n")
    files.append({"path": "Estudio_Demo/IMAGENES/LEEME.txt", "kind": "text", "has_pixel_data": False,
                  "in_series_hierarchy": False})

    extra_series, extra_sop = uid("study/series/adicional"), uid("study/ARCHIVOS_ADICIONALES/IM000001")
    _image(extra_sop, extra_series, 5, 1, "Imagen adicional", 50.0, 1, section).save_as(
        os.path.join(extra, "IM000001"), write_like_original=False)
    files.append({"path": "Estudio_Demo/ARCHIVOS_ADICIONALES/IM000001", "kind": "image_in_excluded_folder",
                  "series_instance_uid": extra_series, "series_number": 5, "instance_number": 1,
                  "number_of_frames_attribute": None, "has_pixel_data": True, "rows": ROWS, "columns": COLS,
                  "in_series_hierarchy": False,
                  "note": "a valid image with the same name as IMAGENES/IM000001; a scan drops it"})

    write_json(os.path.join(meta, "study_metadata.json"),
               {"link_web": "https://viewer.example/study?id=1", "measurements": {}, "series_hierarchy": hierarchy})
    files.append({"path": "Estudio_Demo/.meta/study_metadata.json", "kind": "study_metadata", "in_series_hierarchy": False})
    files.sort(key=lambda f: f["path"])
    write_json(os.path.join(built, "manifest.json"), {
        "about": "A study folder of generated files (pydicom %s, explicit VR little endian, %d rows x %d columns, 16-bit "
                 "signed CT-like pixels). Series Number order (Torax 1, Abdomen 2) is the opposite of path order; "
                 "dicom_series_id in the metadata is each series' Series Instance UID."
                 % (versions.get("python3-pydicom"), ROWS, COLS),
        "study_instance_uid": STUDY_UID,
        "metadata_file": "Estudio_Demo/.meta/study_metadata.json",
        "files": files,
    })
    publish(built, out_root, "study")
    return len(files)
