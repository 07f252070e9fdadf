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
  | "jpegXl";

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
    default:
      return undefined;
  }
}

export function isTransferSyntaxSupported(transferSyntaxUid: string): boolean {
  return decoderKind(transferSyntaxUid) !== undefined;
}
