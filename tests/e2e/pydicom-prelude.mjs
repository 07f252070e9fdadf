// Python prelude for the tests and benches that write synthetic DICOM files
// with Debian's pydicom and numpy (run with /usr/bin/python3 -c). It imports
// what those scripts use and defines new_dataset(sop_class, sop_instance): an
// Explicit VR Little Endian data set carrying its file meta information.
export const PYDICOM_PRELUDE = String.raw`
import sys, os, numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

def new_dataset(sop_class, sop_instance):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = sop_instance
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = sop_instance
    return ds
`;
