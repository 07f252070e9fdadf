import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { fetchBytesInPage } from "./webview";

let base: string;
let server: http.Server;
const seenRanges: (string | undefined)[] = [];

beforeAll(async () => {
  server = http.createServer((req, res) => {
    seenRanges.push(req.headers.range);
    res.setHeader("Access-Control-Allow-Origin", "*");
    if (req.url === "/missing") {
      res.writeHead(404);
      res.end();
    } else if (req.headers.range) {
      res.writeHead(206, { "Content-Range": "bytes 0-3/10" });
      res.end(Buffer.from([0, 1, 2, 3]));
    } else {
      res.writeHead(200);
      res.end(Buffer.from([9, 8, 7]));
    }
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => new Promise<void>((r) => server.close(() => r())));

describe("fetchBytesInPage", () => {
  it("asks for a range and reads Content-Range", async () => {
    const r = await fetchBytesInPage(`${base}/f`, { start: 0, end: 3 });
    expect(seenRanges.at(-1)).toBe("bytes=0-3");
    expect(r).toEqual({ status: 206, bytes: Uint8Array.of(0, 1, 2, 3), contentRange: { start: 0, end: 3, total: 10 } });
  });

  it("fetches whole files, hands back 404 as is and a transport failure as status 0", async () => {
    expect(await fetchBytesInPage(`${base}/f`)).toEqual({ status: 200, bytes: Uint8Array.of(9, 8, 7) });
    expect(seenRanges.at(-1)).toBeUndefined();
    expect(await fetchBytesInPage(`${base}/missing`)).toEqual({ status: 404, bytes: new Uint8Array(0) });
    expect(await fetchBytesInPage("http://127.0.0.1:1/x")).toEqual({ status: 0, bytes: new Uint8Array(0) });
  });
});
