import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it, vi } from "vitest";
import { parseContentRange } from "./contentRange";
import { convertFileSrc } from "./convertFileSrc";
import { HostError } from "./hostError";
import { learnHostSystem, rememberOsType } from "./hostSystem";
import { invoke } from "./ipc";
import { webViewHostServices } from "./webview";

// The table the host's own decoding is tested against (host/tests/cases).
const assetUrls: { cases: { path: string; url: string; parsed: string }[] } = JSON.parse(
  readFileSync(fileURLToPath(new URL("../../../host/tests/cases/asset-urls.json", import.meta.url)), "utf8"),
);

const g = globalThis as Record<string, unknown>;

function captureChannel() {
  const sent: Record<string, unknown>[] = [];
  g.__ZEL_IPC__ = (text: string) => sent.push(JSON.parse(text));
  return sent;
}

afterEach(() => {
  delete g.__ZEL_IPC__;
  delete g.__ZEL_EVENTS__;
  delete g.__ZEL_INVOKE_KEY__;
});

describe("invoke", () => {
  it("posts one JSON request with the script's key and settles once through one-shot callbacks", async () => {
    g.__ZEL_INVOKE_KEY__ = 918273;
    const sent = captureChannel();
    const reply = invoke<string[]>("Fs", "readDir", { path: "/x", options: {} });
    expect(sent).toHaveLength(1);
    const msg = sent[0] as { module: string; cmd: string; args: unknown; key: number; callback: string; error: string };
    expect(msg).toMatchObject({ module: "Fs", cmd: "readDir", args: { path: "/x", options: {} }, key: 918273 });
    expect(msg.callback).not.toBe(msg.error);
    (g[msg.callback] as (v: unknown) => void)(["a"]);
    await expect(reply).resolves.toEqual(["a"]);
    expect(g[msg.callback]).toBeUndefined();
    expect(g[msg.error]).toBeUndefined();
  });

  it("rejects with the host's error text", async () => {
    const sent = captureChannel();
    const reply = webViewHostServices.readTextFile("/nope");
    const msg = sent[0] as { error: string; callback: string; key?: number; args: unknown };
    expect(msg.key).toBeUndefined(); // no key outside a served script
    expect(msg.args).toEqual({ path: "/nope" });
    (g[msg.error] as (v: string) => void)("failed to execute API: No such file or directory (os error 2)");
    await expect(reply).rejects.toEqual(new HostError("failed to execute API: No such file or directory (os error 2)"));
    expect(g[msg.callback]).toBeUndefined();
  });

  it("maps every wrapper to the module and command of the channel", async () => {
    const sent = captureChannel();
    const calls: [Promise<unknown>, string, string, unknown][] = [
      [webViewHostServices.resolve("/a/IMAGENES", ".."), "Path", "resolve", { paths: ["/a/IMAGENES", ".."] }],
      [webViewHostServices.downloadDir(), "Path", "downloadDir", {}],
      [webViewHostServices.documentDir(), "Path", "documentDir", {}],
      [webViewHostServices.desktopDir(), "Path", "desktopDir", {}],
      [webViewHostServices.homeDir(), "Path", "homeDir", {}],
      [webViewHostServices.type(), "Os", "type", {}],
      [webViewHostServices.open({ directory: true, multiple: false }), "Dialog", "open", { options: { directory: true, multiple: false } }],
      [webViewHostServices.shellOpen("https://x.test/a"), "Shell", "open", { path: "https://x.test/a" }],
    ];
    calls.forEach(([, module, cmd, args], i) => expect(sent[i]).toMatchObject({ module, cmd, args }));
    for (const [i, [promise]] of calls.entries()) {
      (g[(sent[i] as { callback: string }).callback] as (v: unknown) => void)(null);
      await promise;
    }
  });

  it("rejects when the page has no host channel", async () => {
    await expect(invoke("Os", "type")).rejects.toEqual(new HostError("host channel unavailable"));
  });

  it("listens through the page's event registry", async () => {
    const seen: unknown[] = [];
    let unlistened = false;
    g.__ZEL_EVENTS__ = {
      listen: (name: string, handler: (e: unknown) => void) => {
        handler({ event: name, payload: ["/a"] });
        return () => (unlistened = true);
      },
    };
    const unlisten = await webViewHostServices.listen<string[]>("file-drop", (e) => seen.push(e));
    expect(seen).toEqual([{ event: "file-drop", payload: ["/a"] }]);
    unlisten();
    expect(unlistened).toBe(true);
  });
});

describe("convertFileSrc", () => {
  // Each path's URL, and what the URL parser makes of it, come from the table
  // the host's decoding is tested against too.
  it.each(assetUrls.cases)("$path", ({ path, url, parsed }) => {
    expect(convertFileSrc(path, false)).toBe(url);
    expect(new URL(url).href).toBe(parsed);
  });

  it("leaves a frame suffix appended afterwards literal", () => {
    expect(convertFileSrc("/d/IM7", false) + "&frame=2").toBe("asset://localhost/d/IM7&frame=2");
  });

  // The Windows form: the path follows "https://asset.localhost/" with its
  // backslashes; the same characters are encoded.
  it.each([
    ["C:\\Studies\\IM1", "https://asset.localhost/C:\\Studies\\IM1"],
    ["D:\\Mis estudios\\IM1", "https://asset.localhost/D:\\Mis%20estudios\\IM1"],
    ["D:\\a#1\\b?c\\%41", "https://asset.localhost/D:\\a%231\\b%3Fc\\%2541"],
    ["E://IMAGENES/IM1", "https://asset.localhost/E://IMAGENES/IM1"],
  ])("on Windows %s", (path, url) => {
    expect(convertFileSrc(path, true)).toBe(url);
  });

  it("reaches the host's Windows path through the URL parser", () => {
    // What the engine sends for the Windows form, after the host's filter
    // turns https://asset. into asset:// and drops the origin.
    const sent = new URL(convertFileSrc("D:\\Mis estudios\\a#1\\IM1", true));
    expect(sent.host).toBe("asset.localhost");
    expect(decodeURIComponent(sent.pathname.slice(1))).toBe("D:/Mis estudios/a#1/IM1");
    expect(sent.hash).toBe("");
    expect(sent.search).toBe("");
  });

  it("takes the Windows form when the host or the user agent says Windows", async () => {
    vi.stubGlobal("navigator", { userAgent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120" });
    expect(convertFileSrc("C:\\x")).toBe("https://asset.localhost/C:\\x");
    vi.stubGlobal("navigator", { userAgent: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15" });
    expect(convertFileSrc("/x")).toBe("asset://localhost/x");
    const sent = captureChannel();
    const answerType = async (os: string) => {
      const asked = webViewHostServices.type();
      const msg = sent.pop() as { callback: string };
      (g[msg.callback] as (v: unknown) => void)(os);
      await asked;
    };
    try {
      await answerType("Windows_NT");
      expect(convertFileSrc("C:\\x")).toBe("https://asset.localhost/C:\\x");
      await answerType("Linux");
      expect(convertFileSrc("/x")).toBe("asset://localhost/x");
    } finally {
      vi.unstubAllGlobals();
      rememberOsType(undefined);
    }
  });

  it("takes the Windows form in WebView2 before the host has answered, and the host's answer from then on", async () => {
    // A WebView2 whose user agent does not say Windows (the test runtime's Chromium on Linux).
    vi.stubGlobal("navigator", { userAgent: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/156" });
    vi.stubGlobal("chrome", { webview: { postMessage: () => undefined } });
    try {
      expect(convertFileSrc("C:\\x")).toBe("https://asset.localhost/C:\\x");
      await learnHostSystem({ type: async () => "Linux" });
      expect(convertFileSrc("/x")).toBe("asset://localhost/x");
      await learnHostSystem({
        type: async () => {
          throw new HostError("host channel unavailable");
        },
      });
      expect(convertFileSrc("/x")).toBe("asset://localhost/x"); // what the host said stays
      await learnHostSystem({ type: async () => "Windows_NT" });
      expect(convertFileSrc("C:\\x")).toBe("https://asset.localhost/C:\\x");
      rememberOsType(undefined);
      vi.stubGlobal("chrome", {});
      expect(convertFileSrc("/x")).toBe("asset://localhost/x");
    } finally {
      vi.unstubAllGlobals();
      rememberOsType(undefined);
    }
  });
});

describe("parseContentRange", () => {
  it.each([
    ["bytes 0-99/1000", { start: 0, end: 99, total: 1000 }],
    ["bytes 0-409599/2000000", { start: 0, end: 409599, total: 2000000 }],
    ["bytes */1000", undefined],
    ["bytes 5-4/10", undefined],
    ["bytes 0-10/10", undefined],
    [null, undefined],
  ])("%s", (value, expected) => {
    expect(parseContentRange(value)).toEqual(expected);
  });
});
