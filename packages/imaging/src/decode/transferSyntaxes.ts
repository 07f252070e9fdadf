/** How each transfer syntax the viewer reads is decoded. Nothing else is decodable. */
export type DecoderKind =
  | "littleEndian"
  | "bigEndian"
  | "deflatedFrame"
  | "rle"
  | "jpegBaseline"
  | "jpegExtended"
  | "jpegLossless"
  | "jpegLS"
  | "jpeg2000"
  | "htj2k"
  | "jpegXl"
  | "video";

export const NO_DECODER = "No decoder for transfer syntax ";

export function decoderKind(transferSyntaxUid: string): DecoderKind | undefined {
  switch (transferSyntaxUid) {
    case "1.2.840.10008.1.2": // Implicit VR Little Endian
      return "littleEndian";
    case "1.2.840.10008.1.2.1": // Explicit VR Little Endian
      return "littleEndian";
    case "1.2.840.10008.1.2.1.99": // Deflated Explicit VR Little Endian (the parse inflates the data set)
      return "littleEndian";
    case "1.2.840.10008.1.2.2": // Explicit VR Big Endian
      return "bigEndian";
    case "1.2.840.10008.1.2.8.1": // Deflated Image Frame Compression
      return "deflatedFrame";
    case "1.2.840.10008.1.2.5": // RLE Lossless
      return "rle";
    case "1.2.840.10008.1.2.4.50": // JPEG Baseline (Process 1)
      return "jpegBaseline";
    case "1.2.840.10008.1.2.4.51": // JPEG Extended (Process 2 & 4)
      return "jpegExtended";
    case "1.2.840.10008.1.2.4.57": // JPEG Lossless, Non-Hierarchical (Process 14)
      return "jpegLossless";
    case "1.2.840.10008.1.2.4.70": // JPEG Lossless, Non-Hierarchical, First-Order Prediction (Process 14, SV1)
      return "jpegLossless";
    case "1.2.840.10008.1.2.4.80": // JPEG-LS Lossless
      return "jpegLS";
    case "1.2.840.10008.1.2.4.81": // JPEG-LS Near-Lossless
      return "jpegLS";
    case "1.2.840.10008.1.2.4.90": // JPEG 2000 Image Compression (Lossless Only)
      return "jpeg2000";
    case "1.2.840.10008.1.2.4.91": // JPEG 2000 Image Compression
      return "jpeg2000";
    case "1.2.840.10008.1.2.4.201": // High-Throughput JPEG 2000 Image Compression (Lossless Only)
      return "htj2k";
    case "1.2.840.10008.1.2.4.202": // High-Throughput JPEG 2000 with RPCL Options Image Compression (Lossless Only)
      return "htj2k";
    case "1.2.840.10008.1.2.4.203": // High-Throughput JPEG 2000 Image Compression
      return "htj2k";
    case "1.2.840.10008.1.2.4.110": // JPEG XL Lossless
      return "jpegXl";
    case "1.2.840.10008.1.2.4.111": // JPEG XL JPEG Recompression
      return "jpegXl";
    case "1.2.840.10008.1.2.4.112": // JPEG XL
      return "jpegXl";
    case "1.2.840.10008.1.2.4.100": // MPEG2 Main Profile / Main Level
      return "video";
    case "1.2.840.10008.1.2.4.100.1": // Fragmentable MPEG2 Main Profile / Main Level
      return "video";
    case "1.2.840.10008.1.2.4.101": // MPEG2 Main Profile / High Level
      return "video";
    case "1.2.840.10008.1.2.4.101.1": // Fragmentable MPEG2 Main Profile / High Level
      return "video";
    case "1.2.840.10008.1.2.4.102": // MPEG-4 AVC/H.264 High Profile / Level 4.1
      return "video";
    case "1.2.840.10008.1.2.4.102.1": // Fragmentable MPEG-4 AVC/H.264 High Profile / Level 4.1
      return "video";
    case "1.2.840.10008.1.2.4.103": // MPEG-4 AVC/H.264 BD-compatible High Profile / Level 4.1
      return "video";
    case "1.2.840.10008.1.2.4.103.1": // Fragmentable MPEG-4 AVC/H.264 BD-compatible High Profile / Level 4.1
      return "video";
    case "1.2.840.10008.1.2.4.104": // MPEG-4 AVC/H.264 High Profile / Level 4.2 For 2D Video
      return "video";
    case "1.2.840.10008.1.2.4.104.1": // Fragmentable MPEG-4 AVC/H.264 High Profile / Level 4.2 For 2D Video
      return "video";
    case "1.2.840.10008.1.2.4.105": // MPEG-4 AVC/H.264 High Profile / Level 4.2 For 3D Video
      return "video";
    case "1.2.840.10008.1.2.4.105.1": // Fragmentable MPEG-4 AVC/H.264 High Profile / Level 4.2 For 3D Video
      return "video";
    case "1.2.840.10008.1.2.4.106": // MPEG-4 AVC/H.264 Stereo High Profile / Level 4.2
      return "video";
    case "1.2.840.10008.1.2.4.106.1": // Fragmentable MPEG-4 AVC/H.264 Stereo High Profile / Level 4.2
      return "video";
    case "1.2.840.10008.1.2.4.107": // HEVC/H.265 Main Profile / Level 5.1
      return "video";
    case "1.2.840.10008.1.2.4.108": // HEVC/H.265 Main 10 Profile / Level 5.1
      return "video";
    default:
      return undefined;
  }
}

export function isTransferSyntaxSupported(transferSyntaxUid: string): boolean {
  return decoderKind(transferSyntaxUid) !== undefined;
}

/**
 * The video syntaxes (DICOM PS3.5, sections 8.2.5 to 8.2.8) keep all frames
 * in one stream across the fragments; every other encapsulated syntax keeps
 * each frame in fragments of its own.
 */
export function isVideoTransferSyntax(transferSyntaxUid: string): boolean {
  return decoderKind(transferSyntaxUid) === "video";
}
