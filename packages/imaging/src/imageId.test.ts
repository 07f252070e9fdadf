import { describe, expect, it } from "vitest";
import { imageIdFromUrl, parseImageId, withFrame } from "./imageId";

describe("parseImageId", () => {
  it.each([
    ["wadouri:asset://localhost/s/IM1", "wadouri", "asset://localhost/s/IM1", 0],
    ["wadouri:asset://localhost/s/IM1&frame=3", "wadouri", "asset://localhost/s/IM1", 3],
    ["wadouri:asset://localhost/s/IM1&frame=0", "wadouri", "asset://localhost/s/IM1", 0],
    // Only the text before the first colon is the scheme.
    ["wadouri:http://localhost:8080/a.dcm", "wadouri", "http://localhost:8080/a.dcm", 0],
    ["wadouri:asset://localhost/%23a%3F&frame=1", "wadouri", "asset://localhost/%23a%3F", 1],
    // "frame=" inside the path is part of the path; only the trailing suffix counts.
    ["wadouri:asset://localhost/s/keyframe=1/IM1", "wadouri", "asset://localhost/s/keyframe=1/IM1", 0],
    ["wadouri:asset://localhost/x/a&frame=2/IM1&frame=5", "wadouri", "asset://localhost/x/a&frame=2/IM1", 5],
    ["wadouri:asset://localhost/s/IM1&frame=12abc", "wadouri", "asset://localhost/s/IM1&frame=12abc", 0],
    ["wadouri:asset://localhost/s/IM1&frame=-1", "wadouri", "asset://localhost/s/IM1&frame=-1", 0],
  ])("%s", (id, scheme, url, frame) => {
    expect(parseImageId(id)).toEqual({ scheme, url, frame });
  });

  it("a trailing suffix without digits has no frame number", () => {
    const parsed = parseImageId("wadouri:asset://localhost/IM1&frame=");
    expect(parsed.url).toBe("asset://localhost/IM1");
    expect(parsed.frame).toBeNaN();
  });

  it.each([
    ["/s/keyframe=1/IM1", undefined],
    ["/s/IM7", 2],
    ["/s/a&frame=3/IM7", 0],
  ])("reads back what it builds: %s frame %s", (path, frame) => {
    const url = "asset://localhost" + (frame === undefined ? path : withFrame(path, frame));
    expect(parseImageId(imageIdFromUrl(url))).toEqual({
      scheme: "wadouri",
      url: "asset://localhost" + path,
      frame: frame ?? 0,
    });
  });
});
