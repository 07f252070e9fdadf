export { VideoFrames, DECODE_ON_LIMIT, OPEN_STREAMS, frameNotInStream, type UrlSpanReader, type VideoFileLayout } from "./videoFrames";
export { VideoCodecStream, configureVideoWasm, type RgbaFrame, type VideoWasmSource } from "./videoCodec";
export { EncapsulatedStream, NOT_ENCAPSULATED } from "./encapsulatedStream";
export { VideoWorkerClient } from "./client";
