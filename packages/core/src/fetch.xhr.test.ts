// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { checkFetchCases } from "./fetch.testkit";

describe("getFileBlobUsingURL over XMLHttpRequest", () => {
  it("hands back the body whatever the status, and empty bytes on a transport failure", async () => {
    expect(typeof XMLHttpRequest).toBe("function");
    await checkFetchCases("http://127.0.0.1:1/nothing");
  });
});
