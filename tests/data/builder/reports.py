"""reports/: study folders whose documents are listed beside the images.

- Estudio_Informes: one CT series of three images and five documents: an
  encapsulated PDF made by DCMTK's pdf2dcm (IMAGENES/PDF00001), a PDF file of
  two pages as it is (Informe_plano.pdf), a Basic Text SR in UTF-8 (IMAGENES/SR000001), an
  Enhanced SR written deflated by dcmconv whose IMAGE item refers to the
  second image (IMAGENES/SR000002), and a CT dose SR with two irradiation
  events (IMAGENES/SR000003).
- Estudio_Script: one image and a PDF file whose open action is JavaScript
  (it would alert and launch a web address) and whose only link is a web
  address: a viewer must run nothing and open nothing.

The PDFs are written by hand, byte for byte, with known words; the objects'
UIDs and dates are fixed, so the same inputs give the same bytes.
manifest.json lists the files, the documents in their listing order and the
words and concept names each one must show."""

import os
import shutil

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence

from common import publish, run, scratch_dir, uid, write_json

EXPLICIT_LE = "1.2.840.10008.1.2.1"
CT_IMAGE = "1.2.840.10008.5.1.4.1.1.2"
BASIC_TEXT_SR = "1.2.840.10008.5.1.4.1.1.88.11"
ENHANCED_SR = "1.2.840.10008.5.1.4.1.1.88.22"
DOSE_SR = "1.2.840.10008.5.1.4.1.1.88.67"
STUDY_UID = uid("reports/study")
SERIES_UID = uid("reports/series")

PDF_WORDS = "Hallazgos compatibles con neumonia basal derecha"
PLAIN_WORDS = "Informe firmado sin alteraciones relevantes"
PLAIN_SECOND_PAGE = "Segunda hoja con recomendaciones"
SCRIPT_WORDS = "Documento con acciones que no deben ejecutarse"
SCRIPT_URL = "http://example.invalid/opened-by-link"
SCRIPT_JS_URL = "http://example.invalid/opened-by-script"
BASIC_TEXT = "Sin hallazgos patológicos. Pulmón y corazón normales."
ENHANCED_TEXT = "Nódulo en lóbulo superior"


def _pdf(page_texts, extra_catalog="", annotations=""):
    """A PDF 1.4 of one page per text, in Helvetica; offsets in the xref table computed here."""
    if isinstance(page_texts, str):
        page_texts = [page_texts]
    pages = len(page_texts)
    page_ids = [4 + 2 * i for i in range(pages)]
    objects = [
        "<< /Type /Catalog /Pages 2 0 R %s>>" % extra_catalog,
        "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % n for n in page_ids), pages),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
    for i, text in enumerate(page_texts):
        objects.append(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R %s>>"
            % (page_ids[i] + 1, annotations if i == 0 else "")
        )
        objects.append(("BT /F1 18 Tf 72 720 Td (%s) Tj ET" % text).encode("latin-1"))
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        if isinstance(body, bytes):
            out += b"%d 0 obj\n<< /Length %d >>\nstream\n" % (number, len(body)) + body + b"\nendstream\nendobj\n"
        else:
            out += b"%d 0 obj\n" % number + body.encode("latin-1") + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def _scripted_pdf():
    js = "app.alert('script ran'); app.launchURL('%s', true);" % SCRIPT_JS_URL
    catalog = "/OpenAction << /S /JavaScript /JS (%s) >> /Names << /JavaScript << /Names [(run) << /S /JavaScript /JS (%s) >>] >> >> " % (js, js)
    link = "/Annots [<< /Type /Annot /Subtype /Link /Rect [72 700 400 740] /Border [0 0 0] /A << /S /URI /URI (%s) >> >>] " % SCRIPT_URL
    return _pdf(SCRIPT_WORDS, catalog, link)


def _base(sop_class, key, series_key, number, instance):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = uid("reports/" + key)
    meta.TransferSyntaxUID = EXPLICIT_LE
    meta.ImplementationClassUID = uid("implementation")
    ds = Dataset()
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SpecificCharacterSet = "ISO_IR 192"
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, meta.MediaStorageSOPInstanceUID
    ds.StudyDate = ds.ContentDate = "20240315"
    ds.StudyTime = ds.ContentTime = "101500"
    ds.PatientName, ds.PatientID = "Muñoz^José", "REP0001"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = STUDY_UID, uid("reports/" + series_key)
    ds.SeriesNumber, ds.InstanceNumber = number, instance
    ds.AccessionNumber, ds.ReferringPhysicianName, ds.StudyID = "", "", "1"
    return ds


def _image(path, key, instance):
    ds = _base(CT_IMAGE, key, "series", 1, instance)
    ds.Modality, ds.SeriesDescription = "CT", "Torax informes"
    ds.Rows = ds.Columns = 16
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
    ds.WindowCenter, ds.WindowWidth = 40, 400
    ds.PixelData = bytes((i * 7 + instance * 50) % 256 for i in range(16 * 16)) * 2
    pydicom.dcmwrite(path, ds, write_like_original=False)
    return ds.SOPInstanceUID


def _code(value, scheme, meaning):
    item = Dataset()
    item.CodeValue, item.CodingSchemeDesignator, item.CodeMeaning = value, scheme, meaning
    return item


def _item(relationship, value_type, concept, **values):
    item = Dataset()
    item.RelationshipType, item.ValueType = relationship, value_type
    item.ConceptNameCodeSequence = Sequence([concept])
    for name, value in values.items():
        setattr(item, name, value)
    return item


def _container(relationship, concept, children):
    return _item(relationship, "CONTAINER", concept, ContinuityOfContent="SEPARATE", ContentSequence=Sequence(children))


def _num(concept, value, unit):
    measured = Dataset()
    measured.NumericValue = value
    measured.MeasurementUnitsCodeSequence = Sequence([_code(unit, "UCUM", unit)])
    return _item("CONTAINS", "NUM", concept, MeasuredValueSequence=Sequence([measured]))


def _sr(path, sop_class, key, number, title, children, series_description):
    ds = _base(sop_class, key, key + "/series", number, 1)
    ds.Modality, ds.SeriesDescription = "SR", series_description
    ds.ValueType, ds.ContinuityOfContent = "CONTAINER", "SEPARATE"
    ds.ConceptNameCodeSequence = Sequence([title])
    ds.CompletionFlag, ds.VerificationFlag = "COMPLETE", "VERIFIED"
    observer = Dataset()
    observer.VerifyingObserverName = "Pérez^Ana"
    observer.VerificationDateTime = "20240315120000"
    observer.VerifyingOrganization = "Hospital"
    observer.VerifyingObserverIdentificationCodeSequence = Sequence([])
    ds.VerifyingObserverSequence = Sequence([observer])
    ds.ContentSequence = Sequence(children)
    pydicom.dcmwrite(path, ds, write_like_original=False)


def _study(out):
    folder = os.path.join(out, "Estudio_Informes")
    images = os.path.join(folder, "IMAGENES")
    os.makedirs(images)
    sops = [_image(os.path.join(images, "IM%06d" % i), "image%d" % i, i) for i in (1, 2, 3)]

    pdf_path = os.path.join(out, "report.pdf")
    with open(pdf_path, "wb") as f:
        f.write(_pdf(PDF_WORDS))
    encapsulated = os.path.join(images, "PDF00001")
    run(["pdf2dcm", "+t", "Informe de TC de torax", "+st", os.path.join(images, "IM000001"), pdf_path, encapsulated])
    os.remove(pdf_path)
    ds = pydicom.dcmread(encapsulated)
    # pdf2dcm stamps the time and fresh UIDs: fixed here, for the same bytes every run.
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = uid("reports/pdf")
    ds.SeriesInstanceUID = uid("reports/pdf/series")
    for name in ("InstanceCreationDate", "ContentDate", "AcquisitionDateTime", "SeriesDate"):
        if name in ds:
            setattr(ds, name, "20240315" if not name.endswith("DateTime") else "20240315101500")
    for name in ("InstanceCreationTime", "ContentTime", "SeriesTime"):
        if name in ds:
            setattr(ds, name, "101500")
    ds.SeriesNumber = 90
    pydicom.dcmwrite(encapsulated, ds, write_like_original=False)

    with open(os.path.join(folder, "Informe_plano.pdf"), "wb") as f:
        f.write(_pdf([PLAIN_WORDS, PLAIN_SECOND_PAGE]))

    finding = _code("121071", "DCM", "Finding")
    _sr(
        os.path.join(images, "SR000001"),
        BASIC_TEXT_SR,
        "basic",
        91,
        _code("11528-7", "LN", "Informe radiológico"),
        [
            _container(
                "CONTAINS",
                _code("121070", "DCM", "Findings"),
                [_item("CONTAINS", "TEXT", finding, TextValue=BASIC_TEXT)],
            ),
            _item("HAS OBS CONTEXT", "PNAME", _code("121008", "DCM", "Person Observer Name"), PersonName="Pérez^Ana"),
        ],
        "Informe",
    )

    reference = Dataset()
    reference.ReferencedSOPClassUID, reference.ReferencedSOPInstanceUID = CT_IMAGE, sops[1]
    plain_enhanced = os.path.join(out, "enhanced.dcm")
    _sr(
        plain_enhanced,
        ENHANCED_SR,
        "enhanced",
        92,
        _code("18748-4", "LN", "Informe con referencias"),
        [
            _container(
                "CONTAINS",
                _code("121070", "DCM", "Findings"),
                [
                    _item("CONTAINS", "TEXT", finding, TextValue=ENHANCED_TEXT),
                    _num(_code("G-D7FE", "SRT", "Diámetro"), "4.5", "mm"),
                    _item("CONTAINS", "IMAGE", _code("121080", "DCM", "Best illustration of finding"), ReferencedSOPSequence=Sequence([reference])),
                ],
            )
        ],
        "Informe con referencias",
    )
    run(["dcmconv", "+td", plain_enhanced, os.path.join(images, "SR000002")])
    os.remove(plain_enhanced)

    def event(protocol, ctdi, dlp):
        return _container(
            "CONTAINS",
            _code("113819", "DCM", "CT Acquisition"),
            [
                _item("CONTAINS", "TEXT", _code("125203", "DCM", "Acquisition Protocol"), TextValue=protocol),
                _container(
                    "CONTAINS",
                    _code("113829", "DCM", "CT Dose"),
                    [_num(_code("113830", "DCM", "Mean CTDIvol"), ctdi, "mGy"), _num(_code("113838", "DCM", "DLP"), dlp, "mGy.cm")],
                ),
            ],
        )

    _sr(
        os.path.join(images, "SR000003"),
        DOSE_SR,
        "dose",
        93,
        _code("113701", "DCM", "X-Ray Radiation Dose Report"),
        [
            _container("CONTAINS", _code("113811", "DCM", "CT Accumulated Dose Data"), [_num(_code("113813", "DCM", "CT Dose Length Product Total"), "322", "mGy.cm")]),
            event("Topograma", "0.1", "2"),
            event("Torax helicoidal", "8.5", "320"),
        ],
        "Dosis",
    )
    return {
        "folder": "Estudio_Informes",
        "series": [{"serie_id": SERIES_UID, "images": 3, "description": "Torax informes"}],
        "referenced_image": {"sop_instance_uid": sops[1], "path": "Estudio_Informes/IMAGENES/IM000002", "index": 1},
        "documents": [
            {"path": "Estudio_Informes/IMAGENES/PDF00001", "kind": "pdf", "title": "Informe de TC de torax", "words": PDF_WORDS},
            {"path": "Estudio_Informes/IMAGENES/SR000001", "kind": "report", "title": "Informe radiológico", "words": BASIC_TEXT, "concepts": ["Findings", "Finding", "Person Observer Name"]},
            {"path": "Estudio_Informes/IMAGENES/SR000002", "kind": "report", "title": "Informe con referencias", "words": ENHANCED_TEXT, "concepts": ["Findings", "Finding", "Diámetro"], "deflated": True},
            {"path": "Estudio_Informes/IMAGENES/SR000003", "kind": "dose-report", "title": "X-Ray Radiation Dose Report", "events": [["Topograma", "0.1 mGy", "2 mGy.cm"], ["Torax helicoidal", "8.5 mGy", "320 mGy.cm"]]},
            {"path": "Estudio_Informes/Informe_plano.pdf", "kind": "pdf", "title": "Informe_plano.pdf", "words": PLAIN_WORDS, "pages": [PLAIN_WORDS, PLAIN_SECOND_PAGE]},
        ],
    }


def _scripted(out):
    folder = os.path.join(out, "Estudio_Script")
    os.makedirs(os.path.join(folder, "IMAGENES"))
    _image(os.path.join(folder, "IMAGENES", "IM000001"), "script-image", 1)
    with open(os.path.join(folder, "acciones.pdf"), "wb") as f:
        f.write(_scripted_pdf())
    return {"folder": "Estudio_Script", "pdf": "Estudio_Script/acciones.pdf", "words": SCRIPT_WORDS, "urls": [SCRIPT_URL, SCRIPT_JS_URL]}


def build(out_root, versions):
    out = scratch_dir(out_root, "reports")
    study = _study(out)
    scripted = _scripted(out)
    write_json(os.path.join(out, "manifest.json"), {"pydicom": versions.get("python3-pydicom"), "study": study, "scripted": scripted})
    publish(out, out_root, "reports")
    return len(study["documents"]) + 1
