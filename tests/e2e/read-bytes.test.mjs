// The fast byte path end to end: the page's __ZEL_READ_BYTES__ (the host's
// checks, its web-process extension) in the real executable, where it may and
// may not appear, that no descriptor is left open, and that a study loads and
// scrolls the same with it and without it (ZEL_NO_WEB_EXTENSION=1, the
// local file protocol alone).
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { APP_AUTOMATION, REPO, startApp } from "./harness.mjs";
import { waitFor, walkStudy } from "./helpers.mjs";
import { readBytesTable } from "./read-bytes-table.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");

async function openApp(env = {}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "zel-read-bytes-home-"));
  const app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config"), ...env } });
  const close = async () => {
    await app.stop();
    fs.rmSync(home, { recursive: true, force: true });
  };
  return Object.assign(app, { close });
}

// Processes whose environment names the app's display: the host (the
// automation executable) and its web process.
function processesOf(display) {
  const found = {};
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const env = fs.readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
      if (!env.includes(`DISPLAY=${display}`)) continue;
      const exe = fs.readlinkSync(`/proc/${pid}/exe`);
      if (exe === fs.realpathSync(APP_AUTOMATION)) found.host = Number(pid);
      if (exe.endsWith("/WebKitWebProcess")) found.web = Number(pid);
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return found;
}

// What a process's descriptors point to ("socket:[123]" kept as "socket").
function descriptorTargets(pid) {
  const targets = [];
  for (const fd of fs.readdirSync(`/proc/${pid}/fd`)) {
    try {
      targets.push(fs.readlinkSync(`/proc/${pid}/fd/${fd}`).replace(/:\[\d+\]$/, ""));
    } catch {
      // closed meanwhile
    }
  }
  return targets;
}

// Targets in `now` beyond those in `before`, counted: "pipe ×3, /x/a ×1".
function grown(before, now) {
  const count = new Map();
  for (const t of now) count.set(t, (count.get(t) ?? 0) + 1);
  for (const t of before) count.set(t, (count.get(t) ?? 0) - 1);
  return [...count]
    .filter(([, n]) => n > 0)
    .map(([t, n]) => `${t} ×${n}`)
    .join(", ");
}

// Runs one read in the page: the bytes (as an array) and size, or the error text.
const READ_IN_PAGE = `
  const [p, offset, length] = args.map((a) => (a === null ? undefined : a)); // WebDriver sends undefined as null
  try {
    const { buffer, size } = await window.__ZEL_READ_BYTES__(p, offset, length);
    return { bytes: Array.from(new Uint8Array(buffer)), size, isArrayBuffer: buffer instanceof ArrayBuffer };
  } catch (e) {
    return { error: e instanceof Error ? e.message : "not an Error: " + String(e) };
  }`;

describe("the page's fast byte path", () => {
  let app;
  let table;

  before(async () => {
    table = readBytesTable();
    app = await openApp();
  });
  after(async () => {
    await app?.close();
    table?.cleanup();
  });

  it("answers every case of the shared table with the host's errors", async () => {
    for (const c of table.cases) {
      const got = await app.run(READ_IN_PAGE, [c.path, c.offset, c.length]);
      const expected = c.expect ? { ...c.expect, isArrayBuffer: true } : { error: c.error };
      assert.deepEqual([c.what, got], [c.what, expected]);
    }
  });

  it("rejects arguments that name no path or no whole number of bytes", async () => {
    const file = table.cases.find((c) => c.expect).path;
    for (const [args, error] of [
      [[42], "the path must be a string"],
      [[file, -1], "the offset must be a whole number of bytes"],
      [[file, 1.5], "the offset must be a whole number of bytes"],
      [[file, 0, "10"], "the length must be a whole number of bytes"],
    ]) {
      assert.deepEqual(await app.run(READ_IN_PAGE, args), { error });
    }
  });

  it("gives buffers of the page's own: transferable to a worker, never sharing bytes with another read", async () => {
    const file = table.cases.find((c) => c.expect?.size === 1000).path;
    const seen = await app.run(
      `const [file] = args;
       // Reads in flight together, of different spans: each must keep its own bytes.
       const reads = await Promise.all([0, 100, 500].map((offset) => window.__ZEL_READ_BYTES__(file, offset, 10)));
       const firsts = reads.map(({ buffer }) => [buffer.byteLength, new Uint8Array(buffer)[0]]);
       const { buffer } = await window.__ZEL_READ_BYTES__(file);
       const source = "onmessage = (e) => postMessage(new Uint8Array(e.data)[999]);";
       const worker = new Worker(URL.createObjectURL(new Blob([source])));
       const answer = new Promise((resolve) => (worker.onmessage = (e) => resolve(e.data)));
       worker.postMessage(buffer, [buffer]);
       const value = await answer;
       worker.terminate();
       return { firsts, echoed: value, detached: buffer.byteLength };`,
      [file],
    );
    // A transferred buffer is left empty here; a pinned one would have been copied instead.
    assert.deepEqual(seen, {
      firsts: [
        [10, 0],
        [10, 100 % 251],
        [10, 500 % 251],
      ],
      echoed: 999 % 251,
      detached: 0,
    });
  });

  it("leaves no descriptor open in the host or the web process after many reads, failures included", async () => {
    const { host, web } = processesOf(app.display);
    assert.ok(host && web, `host ${host}, web process ${web}`);
    const reads = table.cases.map((c) => [c.path, c.offset, c.length]);
    // WebDriver sends an absent offset or length as null, which the page
    // would refuse before asking the host: turn it back into undefined.
    const manyReads = `const [reads, rounds] = args; let settled = 0; let host = 0;
      const asked = (a) => (a === null ? undefined : a);
      for (let i = 0; i < rounds; i++) {
        await Promise.all(reads.map(([p, o, l]) => window.__ZEL_READ_BYTES__(p, asked(o), asked(l)).then(
          () => { settled++; host++; },
          (e) => { settled++; if (!/must be/.test(e.message)) host++; })));
      }
      return { settled, host };`;
    await app.run(manyReads, [reads, 2]); // the first reads may open what stays open anyway
    // The engine opens and closes descriptors of its own all the time (a
    // thread's eventfd, /proc files for its memory monitor, shared memory), so
    // the totals move by a few either way. Descriptors onto the table's files
    // must all be closed; the totals may not grow by more than that noise. A
    // leak in any one case would add one descriptor per round, 30 in all.
    const SLACK = 12;
    const ROUNDS = 30;
    const snapshot = () => ({ host: descriptorTargets(host), web: descriptorTargets(web) });
    const ontoTable = (s) => [...s.host, ...s.web].filter((t) => t.startsWith(table.root));
    // A reply may close its file just after the page has it: wait for that.
    const before = await waitFor((now) => ontoTable(now).length === 0, "the first reads' files closed", 10000, { state: snapshot }).catch(
      snapshot,
    );
    assert.deepEqual(ontoTable(before), [], "the first reads left their files open");
    // the table's arguments are all well formed, so every read reaches the host
    assert.deepEqual(await app.run(manyReads, [reads, ROUNDS]), { settled: reads.length * ROUNDS, host: reads.length * ROUNDS });
    const settled = (now) =>
      ontoTable(now).length === 0 && now.host.length <= before.host.length + SLACK && now.web.length <= before.web.length + SLACK;
    const after = await waitFor(settled, "the descriptors to settle after the reads", 10000, { state: snapshot }).catch(() => snapshot());
    assert.ok(
      settled(after),
      `descriptors left open — host: ${grown(before.host, after.host) || "none"}; web process: ${grown(before.web, after.web) || "none"}`,
    );
  });

  it("is not defined in sub-frames, of the interface or not", async () => {
    const seen = await app.run(`
      const frame = async (set) => {
        const f = document.createElement("iframe");
        const loaded = new Promise((resolve) => (f.onload = resolve));
        set(f);
        document.body.append(f);
        await loaded;
        const answer = typeof f.contentWindow.__ZEL_READ_BYTES__;
        f.remove();
        return answer;
      };
      return [
        typeof window.__ZEL_READ_BYTES__,
        await frame((f) => (f.src = "/robots.txt")),
        await frame((f) => (f.srcdoc = "<p>x</p>")),
      ];`);
    assert.deepEqual(seen, ["function", "undefined", "undefined"]);
  });

  it("is gone once the main frame leaves the interface", async () => {
    await app.execute(`window.location.assign("about:blank");`);
    await app.waitFor(`return location.href === "about:blank";`);
    assert.equal(await app.execute(`return typeof window.__ZEL_READ_BYTES__;`), "undefined");
  });
});

describe("a study with and without the fast byte path", () => {
  it("gives the same cards, pixels and overlay", async () => {
    const folder = path.join(CORPUS, "study/Estudio_Demo");
    const seen = {};
    for (const [name, env] of [
      ["fast", {}],
      ["protocol", { ZEL_NO_WEB_EXTENSION: "1" }],
    ]) {
      const app = await openApp(env);
      try {
        seen[name] = {
          readBytes: await app.execute(`return typeof window.__ZEL_READ_BYTES__;`),
          ...(await walkStudy(app, folder)),
        };
      } finally {
        await app.close();
      }
    }
    assert.equal(seen.fast.readBytes, "function");
    assert.equal(seen.protocol.readBytes, "undefined");
    assert.ok(seen.fast.images.length > 3, `only ${seen.fast.images.length} images`);
    assert.deepEqual(seen.protocol.cards, seen.fast.cards);
    assert.deepEqual(seen.protocol.images, seen.fast.images);
  });
});
