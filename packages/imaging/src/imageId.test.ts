import { describe, expect, it } from "vitest";
import { parseImageId } from "./imageId";

describe("parseImageId", () => {
  it.each([
    ["wadouri:asset://localhost/s/IM1", "wadouri", "asset://localhost/s/IM1", 0],
    ["wadouri:asset://localhost/s/IM1&frame=3", "wadouri", "asset://localhost/s/IM1", 3],
    ["wadouri:asset://localhost/s/IM1&frame=0", "wadouri", "asset://localhost/s/IM1", 0],
    ["wadouri:asset://localhost/s/IM1&frame=12abc", "wadouri", "asset://localhost/s/IM1", 12],
    // Only the text before the first colon is the scheme.
    ["wadouri:http://localhost:8080/a.dcm", "wadouri", "http://localhost:8080/a.dcm", 0],
    // A path holding "frame=" is cut at its first occurrence, one character before it.
    ["wadouri:asset://localhost/x/frame=2/IM1&frame=5", "wadouri", "asset://localhost/x", 2],
    ["wadouri:asset://localhost/%23a%3F&frame=1", "wadouri", "asset://localhost/%23a%3F", 1],
  ])("%s", (id, scheme, url, frame) => {
    expect(parseImageId(id)).toEqual({ scheme, url, frame });
  });

  it.each(["wadouri:asset://localhost/IM1&frame=", "wadouri:asset://localhost/IM1&frame=-1"])(
    "%s has no frame number",
    (id) => {
      const parsed = parseImageId(id);
      expect(parsed.url).toBe("asset://localhost/IM1");
      expect(parsed.frame).toBeNaN();
    },
  );
});
