import http from "node:http";
import type { AddressInfo } from "node:net";
import { expect } from "vitest";
import { getFileBlobUsingURL } from "./fetch";

/** A server answering /ok with 200 "hello", /missing with 404 "gone", /empty with 404 and no body. */
export async function startServer() {
  const server = http.createServer((req, res) => {
    res.setHeader("Access-Control-Allow-Origin", "*");
    if (req.url === "/ok") {
      res.writeHead(200);
      res.end(Buffer.from([104, 101, 108, 108, 111, 0, 255]));
    } else if (req.url === "/missing") {
      res.writeHead(404);
      res.end("gone");
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
  const base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return { base, close: () => new Promise<void>((r) => server.close(() => r())) };
}

export function get(url: string): Promise<{ bytes: number[]; calls: number }> {
  return new Promise((resolve) => {
    let calls = 0;
    getFileBlobUsingURL(url, (body) => {
      calls++;
      expect(body).toBeInstanceOf(ArrayBuffer);
      // Give a duplicate call the chance to show up before resolving.
      setTimeout(() => resolve({ bytes: Array.from(new Uint8Array(body)), calls }), 20);
    });
  });
}

export async function checkFetchCases(closedPortUrl: string) {
  const server = await startServer();
  try {
    expect(await get(`${server.base}/ok`)).toEqual({ bytes: [104, 101, 108, 108, 111, 0, 255], calls: 1 });
    expect(await get(`${server.base}/missing`)).toEqual({ bytes: Array.from(Buffer.from("gone")), calls: 1 });
    expect(await get(`${server.base}/empty`)).toEqual({ bytes: [], calls: 1 });
  } finally {
    await server.close();
  }
  expect(await get(closedPortUrl)).toEqual({ bytes: [], calls: 1 });
}
