// Tags of the attributes that can differ from frame to frame, in the parser's
// "xggggeeee" form (DICOM PS3.6 data dictionary).

export const TAG = {
  pixelSpacing: "x00280030",
  sliceThickness: "x00180050",
  imagePositionPatient: "x00200032",
  imageOrientationPatient: "x00200037",
  sliceLocation: "x00201041",
  rescaleIntercept: "x00281052",
  rescaleSlope: "x00281053",
  rescaleType: "x00281054",
  windowCenter: "x00281050",
  windowWidth: "x00281051",
  windowExplanation: "x00281055",

  // Enhanced multi-frame objects (DICOM PS3.3, section C.7.6.16).
  sharedFunctionalGroups: "x52009229",
  perFrameFunctionalGroups: "x52009230",
  pixelMeasures: "x00289110",
  planePosition: "x00209113",
  planeOrientation: "x00209116",
  pixelValueTransformation: "x00289145",
  frameVoiLut: "x00289132",
  // Legacy converted enhanced objects keep attributes that belong to no
  // functional group macro in these two (same section).
  unassignedSharedConverted: "x00209170",
  unassignedPerFrameConverted: "x00209171",
} as const;
