// The kit's DICOM rules with no dependency on the rest of the kit, for code
// that needs them without loading the renderer or the decoders.
export { TAG, type TagName } from "./tags";
export { nativeFrameBits, nativeFrameSamples, nativeFramesLength, storedSamplesPerPixel, type NativeFrameLayout } from "./frameSize";
export {
  HEAD_BYTES,
  MAX_HEAD_BYTES,
  readHeader,
  type HeaderReading,
  type HeadReadOptions,
  type HeadSource,
  type HeadUpToPixelData,
} from "./headRead";
export { storedNumberOfFrames } from "./decode/frames";
export { directoryFiles, mayHoldFrames, type DirectoryFile } from "./dicomdir";
export {
  DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN,
  hasDicmPrefix,
  InflateError,
  isDeflatedDataSet,
  parserError,
  parseWith,
  type DicomParser,
  type ParsedBytesForm,
} from "./parse";
export { isVideoTransferSyntax } from "./decode/transferSyntaxes";
