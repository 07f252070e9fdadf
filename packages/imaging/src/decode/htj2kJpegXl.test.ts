// Damaged HTJ2K and JPEG XL frames fail with the codec named, and the codec
// still decodes the next good frame.
import path from "node:path";
import { describe, expect, it } from "vitest";
import { decodeFrame, getFrameBytes, getFrameInfo } from "./index";
import { corpusDir, readDicom } from "./testSupport";

const ts = path.join(corpusDir(), "ts");

describe.each([
  ["gray16_htj2k_lossless.dcm", "1.2.840.10008.1.2.4.201", "HTJ2K decoder could not decode the frame"],
  ["gray16_jxl_lossless.dcm", "1.2.840.10008.1.2.4.110", "JPEG XL decoder could not decode the frame"],
])("%s", (file, uid, message) => {
  const ds = readDicom(path.join(ts, file));
  const info = getFrameInfo(ds);
  const good = () => getFrameBytes(ds, 0).slice();

  it.each([
    ["cut to half its length", (b: Uint8Array) => b.subarray(0, b.length >> 1)],
    ["cut to its first 16 bytes", (b: Uint8Array) => b.subarray(0, 16)],
    ["not a codestream", (b: Uint8Array) => b.map((_, i) => (i * 37) & 0xff)],
  ])("%s: rejected with the codec named, then a good frame decodes", async (_name, damage) => {
    await expect(decodeFrame(uid, damage(good()), info)).rejects.toThrow(message);
    const decoded = await decodeFrame(uid, good(), info);
    expect(decoded.pixelData.length).toBe(info.rows * info.columns);
  });
});
