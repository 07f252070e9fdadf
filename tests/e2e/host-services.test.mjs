// The host's services and the asset protocol in the real executable: the
// page fetches local files, opens URLs through a stand-in default browser,
// picks a folder in the dialog as a person would, and receives file drops.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { BACKEND, hostPath, startApp } from "./harness.mjs";
import { chooseFolder, dropOnWindow, folderDialog, installStandInBrowser, waitFor } from "./helpers.mjs";

const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-host-e2e-"));
const FILES = path.join(T, "files");
const OPENED = path.join(T, "opened-urls");

// A private desktop: home, XDG folders, and a default browser for http(s)
// that only records the URL it was given.
function makeDesktop() {
  for (const d of ["home", "data/applications", "config", "cache", "pick/Estudio 1", "drop/Serie A", "drop/Serie B"]) {
    fs.mkdirSync(path.join(T, d), { recursive: true });
  }
  installStandInBrowser({ dataHome: path.join(T, "data"), configHome: path.join(T, "config"), opened: OPENED });
  return {
    HOME: path.join(T, "home"),
    XDG_DATA_HOME: path.join(T, "data"),
    XDG_CONFIG_HOME: path.join(T, "config"),
    XDG_CACHE_HOME: path.join(T, "cache"),
  };
}

// Files whose names need escaping in a URL, each with the end of its URL
// written out by hand (the host must open exactly this file for it), and a
// neighbour that a wrong decoding would name instead ("%41" decoded twice is
// "A"). Non-ASCII text is left to the web engine, which sends it as UTF-8.
/** @type {Array<[string, string]>} */
const NAMED_URLS = [
  ["Mis estudios IM1", "Mis%20estudios%20IM1"],
  ["a#b", "a%23b"],
  ["c?d", "c%3Fd"],
  ["%41", "%2541"],
  ["A", "A"],
  ["caf\u00e9", "caf\u00e9"],
  ["Tomograf\u00eda", "Tomograf%C3%ADa"],
  ["line\nbreak", "line%0Abreak"],
  ["tab\there", "tab%09here"],
  ["trailing ", "trailing%20"],
  ["IM1&frame=1", "IM1%26frame%3D1"],
  ["back\\slash", "back\\slash"],
];
const NAMED = NAMED_URLS.map(([name]) => name);

// On Windows a file name cannot hold a control character, "?", "\\" or a
// trailing space: Wine gives such Linux names another name, so they stay out.
const WINDOWS = BACKEND === "windows";
const SERVED = WINDOWS ? NAMED.filter((n) => ![...n].some((c) => c < " " || c === "?" || c === "\\") && !n.endsWith(" ")) : NAMED;

function makeFiles() {
  fs.mkdirSync(path.join(FILES, "folder"), { recursive: true });
  for (const name of NAMED) fs.writeFileSync(path.join(FILES, name), `the bytes of ${name}`);
  const dicom = Buffer.alloc(500);
  dicom.write("DICM", 128, "latin1");
  fs.writeFileSync(path.join(FILES, "IM000001"), dicom);
  const big = Buffer.alloc(3 * 1024 * 1024 + 17);
  for (let i = 0; i < big.length; i++) big[i] = (i * 31 + (i >> 12)) & 0xff;
  fs.writeFileSync(path.join(FILES, "big.bin"), big);
  return big;
}

// The local file origin: "asset://localhost" on Linux and
// "https://asset.localhost/" followed by the drive-letter path on Windows.
const ASSET_ORIGIN = WINDOWS ? "https://asset.localhost" : "asset://localhost";
// The URL of a name in the files' folder: the folder's path needs no escape
// (checked here), so every escape is in the hand-written ends above.
function fileUrl(name) {
  const folder = hostPath(FILES);
  assert.match(folder, WINDOWS ? /^[A-Z]:(\\[\w.-]+)+$/ : /^(\/[\w.-]+)+$/, "a folder path with nothing to escape");
  const end = new Map(NAMED_URLS).get(name) ?? name;
  return WINDOWS ? `${ASSET_ORIGIN}/${folder}\\${end}` : `${ASSET_ORIGIN}${folder}/${end}`;
}

let app;
let env;
let big;

before(async () => {
  env = makeDesktop();
  big = makeFiles();
  app = await startApp({ env });
});

after(async () => {
  await app?.stop();
  fs.rmSync(T, { recursive: true, force: true });
});

describe("asset protocol", () => {
  it("serves each file under its own name, whatever characters the name holds", async () => {
    const got = await app.run(
      `const out = {};
       for (const u of args[0]) {
         const r = await fetch(u);
         out[u] = [r.status, await r.text()];
       }
       return out;`,
      [SERVED.map(fileUrl)],
    );
    for (const name of SERVED) {
      assert.deepEqual(got[fileUrl(name)], [200, `the bytes of ${name}`], name);
    }
  });

  it("answers a folder, a missing file and an empty path with 404 and the cross-origin header", async () => {
    const got = await app.run(
      `const out = [];
       for (const u of [args[0], args[1], args[2], args[2] + "/"]) {
         const r = await fetch(u);
         out.push([r.status, r.statusText, r.headers.get("access-control-allow-origin"), (await r.arrayBuffer()).byteLength]);
       }
       return out;`,
      [fileUrl("folder"), fileUrl("missing"), ASSET_ORIGIN],
    );
    assert.deepEqual(got, [
      [404, "OK", "*", 0],
      [404, "OK", "*", 0],
      [404, "OK", "*", 0],
      [404, "OK", "*", 0],
    ]);
  });

  it("labels a DICOM file application/dicom and streams a large file intact", async () => {
    const got = await app.run(
      `const d = await fetch(args[0]);
       const dicom = [d.status, d.headers.get("content-type"), (await d.arrayBuffer()).byteLength];
       const b = new Uint8Array(await (await fetch(args[1])).arrayBuffer());
       let sum = 0;
       for (let i = 0; i < b.length; i++) sum = (sum * 33 + b[i]) % 1000000007;
       const r = await fetch(args[1], { headers: { Range: "bytes=-100" } });
       const range = [r.status, r.headers.get("content-range"), r.headers.get("content-length"),
                      Array.from(new Uint8Array(await r.arrayBuffer()).slice(0, 4))];
       const bad = await fetch(args[1], { headers: { Range: "bytes=10-5" } });
       return { dicom, length: b.length, sum, range,
                bad: [bad.status, bad.headers.get("content-range")] };`,
      [fileUrl("IM000001"), fileUrl("big.bin")],
    );
    let sum = 0;
    for (const v of big) sum = (sum * 33 + v) % 1000000007;
    assert.deepEqual(got.dicom, [200, "application/dicom", 500]);
    assert.equal(got.length, big.length);
    assert.equal(got.sum, sum);
    assert.deepEqual(got.range, [
      206,
      `bytes ${big.length - 100}-${big.length - 1}/${big.length}`,
      "100",
      Array.from(big.subarray(big.length - 100, big.length - 96)),
    ]);
    assert.deepEqual(got.bad, [416, `bytes */${big.length}`]);
  });
});

describe("host services", () => {
  it("opens only web URLs, through the desktop's default browser", async () => {
    const got = await app.run(
      `const open = (u) => window.__ZEL_INVOKE__("Shell", "open", { path: u }).then((v) => ["ok", v], (e) => ["error", e]);
       return [await open("/etc/passwd"), await open("file:///etc/passwd"), await open(args[0])];`,
      ["https://pacs.example.org/estudio?id=7&utm_source=offline"],
    );
    assert.deepEqual(got[0][0], "error");
    assert.match(got[0][1], /^failed to execute API: shell error: /);
    assert.deepEqual(got[1][0], "error");
    assert.deepEqual(got[2], ["ok", null]);
    const recorded = await waitFor(() => fs.existsSync(OPENED) && fs.readFileSync(OPENED, "utf8"), "the browser to be given a URL", 5000);
    assert.equal(recorded, "https://pacs.example.org/estudio?id=7&utm_source=offline\n");
  });

  it("lets the page show desktop notifications without asking first", async () => {
    const got = await app.run(`return typeof Notification === "function" ? Notification.permission : "missing";`);
    assert.equal(got, "granted");
  });

  it("names the private home folder and lists and reads through the real file system", async () => {
    fs.writeFileSync(path.join(FILES, "folder", "meta.json"), "\ufeff{}");
    const got = await app.run(
      `const call = (m, c, a) => window.__ZEL_INVOKE__(m, c, a).catch((e) => "error: " + e);
       return [await call("Path", "homeDir", {}), await call("Os", "type", {}),
               await call("Fs", "readDir", { path: args[0], options: {} }),
               await call("Fs", "readTextFile", { path: args[1] }),
               await call("Fs", "readDir", { path: args[1], options: {} })];`,
      [hostPath(path.join(FILES, "folder")), hostPath(path.join(FILES, "folder", "meta.json"))],
    );
    // On Windows the home folder is the Wine user's profile, not the test's HOME.
    assert.deepEqual(got.slice(1, 4), [
      WINDOWS ? "Windows_NT" : "Linux",
      [{ path: hostPath(path.join(FILES, "folder", "meta.json")), name: "meta.json" }],
      "\ufeff{}",
    ]);
    if (WINDOWS) assert.match(got[0], /^C:\\users\\[^\\]+\\$/);
    else assert.equal(got[0], env.HOME + "/");
    // The system's own text: Wine's code for a file listed as a folder is not Windows' own.
    if (WINDOWS) assert.match(got[4], /^error: failed to execute API: .+ \(os error \d+\)$/);
    else assert.equal(got[4], "error: failed to execute API: Not a directory (os error 20)");
  });

  it("reads the heads of many files in one call, in the order asked, a missing file failing alone", async () => {
    const names = ["big.bin", "Mis estudios IM1", "no such file", "IM000001", "caf\u00e9"];
    const paths = names.map((n) => hostPath(path.join(FILES, n)));
    const got = await app.run(
      `return await window.__ZEL_INVOKE__("Fs", "readHeads", { paths: args[0], length: 300 }).catch((e) => "error: " + e);`,
      [paths],
    );
    const headOf = (name) => {
      const bytes = fs.readFileSync(path.join(FILES, name));
      return { size: bytes.length, bytes: bytes.subarray(0, 300).toString("base64") };
    };
    assert.deepEqual(got, [headOf("big.bin"), headOf("Mis estudios IM1"), { error: "no such file" }, headOf("IM000001"), headOf("caf\u00e9")]);
    // More files than one call may name: refused whole, nothing read.
    const refused = await app.run(
      `return await window.__ZEL_INVOKE__("Fs", "readHeads", { paths: args[0], length: 10 }).catch((e) => "error: " + e);`,
      [Array(257).fill(paths[0])],
    );
    assert.equal(refused, "error: failed to execute API: invalid args for readHeads: at most 256 files in one request");
  });

  it("returns the folder typed into the dialog, and null when it is cancelled", async () => {
    const pickScript = `return await window.__ZEL_INVOKE__("Dialog", "open", { options: { directory: true, multiple: false } });`;
    const picked = app.run(pickScript);
    await chooseFolder(app, path.join(T, "pick", "Estudio 1"), { typingDelay: 15 });
    assert.equal(await picked, hostPath(path.join(T, "pick", "Estudio 1")));

    const cancelled = app.run(pickScript);
    const dialog = await folderDialog(app);
    app.xdotool("windowfocus", "--sync", dialog);
    app.xdotool("key", "Escape");
    assert.equal(await cancelled, null);
  });

  it("delivers one file-drop event with the absolute paths of two dropped folders", async () => {
    await app.run(
      `window.__drops = [];
       for (const n of ["file-drop-hover", "file-drop", "file-drop-cancelled"]) {
         window.__ZEL_EVENTS__.listen(n, (e) => window.__drops.push([e.event, e.payload]));
       }`,
    );
    const folders = [path.join(T, "drop", "Serie A"), path.join(T, "drop", "Serie B")];
    // Over the window and back out, released over the helper: cancelled; then dropped.
    await dropOnWindow(app, folders, { cancelFirst: true });
    const events = await app.run(`return window.__drops;`);
    const names = events.map((e) => e[0]);
    assert.deepEqual(
      names.filter((n) => n !== "file-drop-hover"),
      ["file-drop-cancelled", "file-drop"],
    );
    assert.deepEqual(events.find((e) => e[0] === "file-drop")[1], folders.map(hostPath));
    // WebView2 hands the host the dropped files only with the drop: a hover
    // there names no paths.
    const hovered = BACKEND === "windows" ? [] : folders.map(hostPath);
    for (const e of events.filter((e) => e[0] === "file-drop-hover")) assert.deepEqual(e[1], hovered);
  });
});
