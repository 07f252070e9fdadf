import { describe, it } from "vitest";
import { checkFetchCases } from "./fetch.testkit";

describe("getFileBlobUsingURL over fetch", () => {
  it("hands back the body whatever the status, and empty bytes on a transport failure", async () => {
    await checkFetchCases("http://127.0.0.1:1/nothing");
  });
});
