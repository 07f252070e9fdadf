// The data elements the kit and the application read, by keyword, in the
// parser's tag form: "x" followed by the group and element numbers in eight
// lower-case hexadecimal digits (DICOM PS3.6, section 6, the data dictionary).
// Every tag the code reads is named here once; code uses TAG.name, never the
// string itself.

export const TAG = {
  // File Meta Information (DICOM PS3.10, section 7.1).
  transferSyntaxUID: "x00020010",

  // The Basic Directory of a DICOMDIR (DICOM PS3.3, annex F).
  rootDirectoryFirstRecord: "x00041200",
  directoryRecordSequence: "x00041220",
  nextDirectoryRecord: "x00041400",
  recordInUseFlag: "x00041410",
  lowerLevelDirectoryEntity: "x00041420",
  directoryRecordType: "x00041430",
  referencedFileID: "x00041500",
  referencedSOPClassUIDInFile: "x00041510",
  referencedSOPInstanceUIDInFile: "x00041511",

  // Identification of the instance, study and series.
  specificCharacterSet: "x00080005",
  imageType: "x00080008",
  sopClassUID: "x00080016",
  sopInstanceUID: "x00080018",
  studyDate: "x00080020",
  seriesDate: "x00080021",
  acquisitionDate: "x00080022",
  studyTime: "x00080030",
  seriesTime: "x00080031",
  acquisitionTime: "x00080032",
  accessionNumber: "x00080050",
  modality: "x00080060",
  referringPhysicianName: "x00080090",
  studyDescription: "x00081030",
  seriesDescription: "x0008103e",
  patientName: "x00100010",
  patientID: "x00100020",
  patientAge: "x00101010",
  patientSize: "x00101020",
  patientWeight: "x00101030",
  studyInstanceUID: "x0020000d",
  seriesInstanceUID: "x0020000e",
  studyID: "x00200010",
  seriesNumber: "x00200011",
  instanceNumber: "x00200013",

  // Geometry.
  sliceThickness: "x00180050",
  imagerPixelSpacing: "x00181164",
  imagePositionPatient: "x00200032",
  imageOrientationPatient: "x00200037",
  frameOfReferenceUID: "x00200052",
  sliceLocation: "x00201041",
  pixelSpacing: "x00280030",
  pixelAspectRatio: "x00280034",

  // Image Pixel module (DICOM PS3.3, section C.7.6.3).
  samplesPerPixel: "x00280002",
  photometricInterpretation: "x00280004",
  planarConfiguration: "x00280006",
  numberOfFrames: "x00280008",
  rows: "x00280010",
  columns: "x00280011",
  bitsAllocated: "x00280100",
  bitsStored: "x00280101",
  highBit: "x00280102",
  pixelRepresentation: "x00280103",
  redPaletteColorLookupTableDescriptor: "x00281101",
  greenPaletteColorLookupTableDescriptor: "x00281102",
  bluePaletteColorLookupTableDescriptor: "x00281103",
  redPaletteColorLookupTableData: "x00281201",
  greenPaletteColorLookupTableData: "x00281202",
  bluePaletteColorLookupTableData: "x00281203",
  segmentedRedPaletteColorLookupTableData: "x00281221",
  segmentedGreenPaletteColorLookupTableData: "x00281222",
  segmentedBluePaletteColorLookupTableData: "x00281223",
  pixelData: "x7fe00010",
  floatPixelData: "x7fe00008",

  // Grey-scale transforms and their lookup tables (DICOM PS3.3, section C.11).
  windowCenter: "x00281050",
  windowWidth: "x00281051",
  rescaleIntercept: "x00281052",
  rescaleSlope: "x00281053",
  rescaleType: "x00281054",
  windowCenterWidthExplanation: "x00281055",
  modalityLUTSequence: "x00283000",
  lutDescriptor: "x00283002",
  lutExplanation: "x00283003",
  modalityLUTType: "x00283004",
  lutData: "x00283006",
  voiLUTSequence: "x00283010",

  // Cine (DICOM PS3.3, sections C.7.6.5 and C.8.5.5).
  recommendedDisplayFrameRate: "x00082144",
  cineRate: "x00180040",
  frameTime: "x00181063",
  frameTimeVector: "x00181065",

  // Ultrasound calibration (DICOM PS3.3, section C.8.5.5).
  sequenceOfUltrasoundRegions: "x00186011",
  regionSpatialFormat: "x00186012",
  regionLocationMinX0: "x00186018",
  regionLocationMinY0: "x0018601a",
  regionLocationMaxX1: "x0018601c",
  regionLocationMaxY1: "x0018601e",
  physicalUnitsXDirection: "x00186024",
  physicalUnitsYDirection: "x00186026",
  physicalDeltaX: "x0018602c",
  physicalDeltaY: "x0018602e",

  lossyImageCompression: "x00282110",
  lossyImageCompressionRatio: "x00282112",
  lossyImageCompressionMethod: "x00282114",

  // Enhanced multi-frame objects (DICOM PS3.3, section C.7.6.16).
  sharedFunctionalGroupsSequence: "x52009229",
  perFrameFunctionalGroupsSequence: "x52009230",
  pixelMeasuresSequence: "x00289110",
  planePositionSequence: "x00209113",
  planeOrientationSequence: "x00209116",
  pixelValueTransformationSequence: "x00289145",
  frameVOILUTSequence: "x00289132",
  // Legacy converted enhanced objects keep attributes that belong to no
  // functional group macro in these two (same section).
  unassignedSharedConvertedAttributesSequence: "x00209170",
  unassignedPerFrameConvertedAttributesSequence: "x00209171",
} as const;

export type TagName = keyof typeof TAG;
