import fs from "node:fs";
import path from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { convertColor, decodeFrame, getFrameBytes, getFrameInfo } from "./index";
import { corpusDir, maxAbsDiff, readDicom } from "./testSupport";

const ts = path.join(corpusDir(), "ts");

/** Stand-ins for the web view's image decoder: every frame decodes to one fixed colour. */
function stubWebView(fail = false) {
  const calls: Blob[] = [];
  vi.stubGlobal("createImageBitmap", async (blob: Blob) => {
    calls.push(blob);
    if (fail) throw new DOMException("The source image could not be decoded.", "InvalidStateError");
    return { width: 2, height: 1, close() {} };
  });
  vi.stubGlobal(
    "OffscreenCanvas",
    class {
      constructor(
        public width: number,
        public height: number,
      ) {}
      getContext() {
        return {
          drawImage() {},
          getImageData: (_x: number, _y: number, w: number, h: number) => ({
            data: new Uint8ClampedArray(w * h * 4).map((_, i) => [10, 20, 30, 255][i % 4]),
          }),
        };
      }
    },
  );
  return calls;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("decodeFrame routing", () => {
  it("hands 8-bit colour JPEG baseline frames to the web view's decoder, as RGBA", async () => {
    const calls = stubWebView();
    const ds = readDicom(path.join(ts, "rgb8_jpeg_baseline.dcm"));
    const decoded = await decodeFrame("1.2.840.10008.1.2.4.50", getFrameBytes(ds, 0), getFrameInfo(ds));
    expect(calls).toHaveLength(1);
    expect(calls[0].type).toBe("image/jpeg");
    expect(decoded).toMatchObject({ rgba: true, rows: 1, columns: 2, photometricInterpretation: "RGB", minPixelValue: 10, maxPixelValue: 30 });
    expect(Array.from(convertColor(decoded))).toEqual([10, 20, 30, 255, 10, 20, 30, 255]);
  });

  it("leaves greyscale baseline and 8-bit colour JPEG extended frames to the JPEG decoder", async () => {
    const calls = stubWebView();
    for (const [file, uid] of [
      ["gray8_jpeg_baseline.dcm", "1.2.840.10008.1.2.4.50"],
      ["rgb8_jpeg_extended.dcm", "1.2.840.10008.1.2.4.51"],
    ]) {
      const ds = readDicom(path.join(ts, file));
      const decoded = await decodeFrame(uid, getFrameBytes(ds, 0), getFrameInfo(ds));
      expect(decoded.rgba).toBeUndefined();
    }
    expect(calls).toHaveLength(0);
  });

  it("falls back to the JPEG decoder when the web view refuses the codestream", async () => {
    const calls = stubWebView(true);
    const ds = readDicom(path.join(ts, "rgb8_jpeg_baseline.dcm"));
    const decoded = await decodeFrame("1.2.840.10008.1.2.4.50", getFrameBytes(ds, 0), getFrameInfo(ds));
    expect(calls).toHaveLength(1);
    expect(decoded.rgba).toBeUndefined();
    const rgba = convertColor(decoded, ds);
    const reference = fs.readFileSync(path.join(ts, "rgb8_jpeg_baseline.pixels.raw"));
    const rgb = new Uint8Array(reference.length);
    for (let i = 0, o = 0; o < rgb.length; i += 4, o += 3) rgb.set(rgba.subarray(i, i + 3), o);
    expect(maxAbsDiff(rgb, reference).max).toBeLessThanOrEqual(4);
  });
});

describe("broken codestreams", () => {
  it.each([
    ["gray16_jpegls_lossless.dcm", "1.2.840.10008.1.2.4.80"],
    ["gray16_j2k_lossless.dcm", "1.2.840.10008.1.2.4.90"],
    ["gray8_jpeg_baseline.dcm", "1.2.840.10008.1.2.4.50"],
    ["gray16_jpeg_lossless_sv1.dcm", "1.2.840.10008.1.2.4.70"],
  ])("%s cut short fails with a readable message, and the codec still decodes the next frame", async (file, uid) => {
    const ds = readDicom(path.join(ts, file));
    const info = getFrameInfo(ds);
    const whole = getFrameBytes(ds, 0);
    const garbled = whole.slice(0, 40);
    let message = "";
    try {
      await decodeFrame(uid, garbled, info);
    } catch (e) {
      expect(e).toBeInstanceOf(Error);
      message = (e as Error).message;
    }
    expect(message).not.toBe("");
    expect(message).not.toMatch(/^\d+$/); // not a bare C++ exception pointer
    const again = await decodeFrame(uid, whole, info);
    expect(again.pixelData.length).toBe(info.rows * info.columns);
  });
});
