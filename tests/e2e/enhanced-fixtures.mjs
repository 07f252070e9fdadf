// Enhanced multi-frame test files, written with Debian's pydicom (python3
// with the prelude's helpers). Used by the end-to-end test of enhanced files
// and by bench/enhanced-load.mjs.
//
//   writeEnhancedCt(file, { frames, rows, columns, study, classicDir, commentBytes })
//       Enhanced CT: shared Pixel Measures (0.5 mm, 2.5 mm thick), axial Plane
//       Orientation, Pixel Value Transformation (slope 2, intercept −1024, HU)
//       and Frame VOI LUT (40/400); per-frame Plane Position at z = −10 + 2.5 k.
//       Stored value of frame k at (y, x): ctStoredValue(k, y, x). With
//       classicDir, the same pixels also as one classic CT file per frame,
//       with the same values at the top level. commentBytes gives every
//       per-frame item a Frame Comments text of that length, for a header as
//       large as real scanners write (one to a few KB per frame).
//   writeEnhancedMr(file, { study })
//       Enhanced MR of three frames whose Frame VOI LUT and Plane Orientation
//       are per frame: MR_FRAMES below.
import { execFileSync } from "node:child_process";
import { PYDICOM_PRELUDE } from "./pydicom-prelude.mjs";

export const ctStoredValue = (k, y, x) => (x * 16 + y + k * 100) % 4096;
export const CT_SHARED = { slope: 2, intercept: -1024, center: 40, width: 400, thickness: 2.5 };
export const ctLocation = (k) => -10 + 2.5 * k;

export const MR_FRAMES = [
  { center: 100, width: 200, orientation: [1, 0, 0, 0, 1, 0], position: [0, 0, 5] }, // axial
  { center: 300, width: 600, orientation: [1, 0, 0, 0, 0, -1], position: [0, -8, 0] }, // coronal
  { center: 500, width: 1000, orientation: [0, 1, 0, 0, 0, -1], position: [12, 0, 0] }, // sagittal
];

const SCRIPT =
  PYDICOM_PRELUDE +
  String.raw`
import json
from pydicom.dataset import Dataset

def item(**values):
    d = Dataset()
    for k, v in values.items():
        setattr(d, k, v)
    return d

def common(ds, study, series_uid, series_number, description, modality, rows, cols):
    ds.StudyInstanceUID = study
    ds.SeriesInstanceUID = series_uid
    ds.SeriesNumber = series_number
    ds.SeriesDescription = description
    ds.StudyDescription = "ENHANCED E2E"
    ds.Modality = modality
    ds.PatientName = "Enhanced^Test"
    ds.PatientID = "ENH1"
    ds.Rows = rows
    ds.Columns = cols
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0

def ct_pixels(frames, rows, cols):
    y, x = np.mgrid[0:rows, 0:cols]
    return [((x * 16 + y + k * 100) % 4096).astype(np.uint16) for k in range(frames)]

def enhanced_ct(out, frames, rows, cols, study, classic_dir, comment_bytes):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.2.1", "2.25.881%d" % frames)
    common(ds, study, "2.25.8811", 1, "Enhanced CT", "CT", rows, cols)
    ds.InstanceNumber = 1
    ds.NumberOfFrames = frames
    ds.SharedFunctionalGroupsSequence = [item(
        PixelMeasuresSequence=[item(PixelSpacing=[0.5, 0.5], SliceThickness=2.5)],
        PlaneOrientationSequence=[item(ImageOrientationPatient=[1, 0, 0, 0, 1, 0])],
        PixelValueTransformationSequence=[item(RescaleIntercept=-1024, RescaleSlope=2, RescaleType="HU")],
        FrameVOILUTSequence=[item(WindowCenter=40, WindowWidth=400)],
    )]
    ds.PerFrameFunctionalGroupsSequence = [
        item(PlanePositionSequence=[item(ImagePositionPatient=[0, 0, -10 + 2.5 * k])],
             FrameContentSequence=[item(InStackPositionNumber=k + 1, FrameComments=("frame %d " % k).ljust(comment_bytes, "x"))])
        for k in range(frames)]
    pixels = ct_pixels(frames, rows, cols)
    ds.PixelData = np.stack(pixels).tobytes()
    ds.save_as(out, write_like_original=False)
    if classic_dir:
        os.makedirs(classic_dir, exist_ok=True)
        for k, frame in enumerate(pixels):
            c = new_dataset("1.2.840.10008.5.1.4.1.1.2", "2.25.882%d.%d" % (frames, k))
            common(c, study, "2.25.8821", 1, "Classic CT", "CT", rows, cols)
            c.InstanceNumber = k + 1
            c.PixelSpacing = [0.5, 0.5]
            c.SliceThickness = 2.5
            c.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
            c.ImagePositionPatient = [0, 0, -10 + 2.5 * k]
            c.SliceLocation = -10 + 2.5 * k
            c.RescaleIntercept = -1024
            c.RescaleSlope = 2
            c.WindowCenter = 40
            c.WindowWidth = 400
            c.PixelData = frame.tobytes()
            c.save_as(os.path.join(classic_dir, "IM%06d" % (k + 1)), write_like_original=False)

def enhanced_mr(out, study, frames):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.4.1", "2.25.8831")
    common(ds, study, "2.25.8831", 2, "Enhanced MR", "MR", 64, 64)
    ds.InstanceNumber = 1
    ds.NumberOfFrames = len(frames)
    ds.SharedFunctionalGroupsSequence = [item(PixelMeasuresSequence=[item(PixelSpacing=[1, 1], SliceThickness=4)])]
    ds.PerFrameFunctionalGroupsSequence = [item(
        PlanePositionSequence=[item(ImagePositionPatient=f["position"])],
        PlaneOrientationSequence=[item(ImageOrientationPatient=f["orientation"])],
        FrameVOILUTSequence=[item(WindowCenter=f["center"], WindowWidth=f["width"])],
    ) for f in frames]
    y, x = np.mgrid[0:64, 0:64]
    ds.PixelData = np.stack([((x + y) * 8 + 1000 * k).astype(np.uint16) for k in range(len(frames))]).tobytes()
    ds.save_as(out, write_like_original=False)

args = json.loads(sys.argv[1])
if args["kind"] == "ct":
    enhanced_ct(args["file"], args["frames"], args["rows"], args["columns"], args["study"], args.get("classicDir"), args["commentBytes"])
else:
    enhanced_mr(args["file"], args["study"], args["frames"])
`;

const run = (args) => execFileSync("/usr/bin/python3", ["-c", SCRIPT, JSON.stringify(args)], { stdio: ["ignore", "ignore", "inherit"] });

/** @param {string} file @param {{ frames?: number, rows?: number, columns?: number, study?: string, classicDir?: string, commentBytes?: number }} [options] */
export function writeEnhancedCt(file, { frames = 4, rows = 64, columns = 64, study = "2.25.880", classicDir, commentBytes = 0 } = {}) {
  run({ kind: "ct", file, frames, rows, columns, study, classicDir, commentBytes });
}

export function writeEnhancedMr(file, { study = "2.25.880" } = {}) {
  run({ kind: "mr", file, study, frames: MR_FRAMES });
}
