// The Debian package that `make package` writes to host/out/package/: what it
// holds and declares, that its desktop entry and AppStream metadata validate,
// and that the program it installs starts under Xvfb from its installed path
// and shows the home screen in a window whose class and icon are the entry's,
// with the web-process extension of the fast byte path loaded from the package.
//
// The package is unpacked into a temporary root; ZEL_PACKAGE_ROOT=/ checks the
// copy installed on this machine (apt-get install ./host/out/package/*.deb).
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, runExecutable, startApp } from "./harness.mjs";
import { waitFor } from "./helpers.mjs";

const PACKAGE_DIR = path.join(REPO, "host/out/package");
const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-package-"));
const HOME_TITLE_ES = "Visualiza las imagenes de tu estudio con nuestro visor PACS";
const ICON_SIZES = [16, 24, 32, 48, 64, 128, 256];
const EXTENSION = "libzel-read-bytes.so";

after(() => fs.rmSync(T, { recursive: true, force: true }));

// What the program is called and reports, read from its compiled-in manifest.
function manifestValue(key) {
  const text = fs.readFileSync(path.join(REPO, "host/src/core/manifest.h"), "utf8");
  const match = new RegExp(`\\n *\\.${key} = "([^"]+)"`).exec(text);
  assert.ok(match, `manifest.h sets no .${key}`);
  return match[1];
}
const ID = manifestValue("identifier");
const PRODUCT = manifestValue("productName");
const VERSION = manifestValue("version");
const TITLE = manifestValue("title");

const run = (cmd, args, options) => execFileSync(cmd, args, options).toString();

function desktopEntry(file) {
  const entry = {};
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    const at = line.indexOf("=");
    if (at > 0) entry[line.slice(0, at)] = line.slice(at + 1);
  }
  return entry;
}

// RGBA bytes of an image file, and its size.
function pixels(file) {
  const [width, height] = run("identify", ["-format", "%w %h", file]).split(" ").map(Number);
  return { width, height, rgba: execFileSync("convert", [file, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 26 }) };
}

// The WM_CLASS of an X window: [instance, class].
function wmClass(display, id) {
  const out = run("xprop", ["-id", id, "WM_CLASS"], { env: { ...process.env, DISPLAY: display } });
  return [...out.matchAll(/"([^"]*)"/g)].map((m) => m[1]);
}

// The first image of an X window's _NET_WM_ICON as RGBA bytes.
function windowIcon(display, id) {
  const out = run("xprop", ["-id", id, "-notype", "32c", "_NET_WM_ICON"], { env: { ...process.env, DISPLAY: display } });
  const values = out
    .slice(out.indexOf("=") + 1)
    .split(",")
    .map((v) => Number(v.trim()));
  const [width, height] = values;
  const rgba = Buffer.alloc(width * height * 4);
  values.slice(2, 2 + width * height).forEach((argb, i) => {
    rgba.writeUInt32BE(((argb << 8) | (argb >>> 24)) >>> 0, i * 4);
  });
  return { width, height, rgba };
}

// A picture of a window once two in a row are the same (the page has drawn
// and settled).
async function settledShot(display, id, name) {
  let previous;
  let count = 0;
  return waitFor(
    () => {
      const file = path.join(T, `${name}-${count++}.png`);
      run("import", ["-window", id, file], { env: { ...process.env, DISPLAY: display } });
      const levels = Number(run("convert", [file, "-colorspace", "gray", "-format", "%k", "info:"]));
      const rgba = pixels(file).rgba;
      const same = levels > 8 && previous?.equals(rgba);
      previous = rgba;
      return same && file;
    },
    `a settled picture of ${name}`,
    45000,
    { interval: 500 },
  );
}

// The share of pixels that differ visibly between two pictures of the same
// size. The software renderer draws gradients a level or two apart from run to
// run, so small differences in a channel do not count.
function differingShare(a, b) {
  const pa = pixels(a);
  const pb = pixels(b);
  assert.deepEqual([pa.width, pa.height], [pb.width, pb.height]);
  let differing = 0;
  for (let i = 0; i < pa.rgba.length; i += 4) {
    for (let c = 0; c < 3; c++) {
      if (Math.abs(pa.rgba[i + c] - pb.rgba[i + c]) > 24) {
        differing++;
        break;
      }
    }
  }
  return differing / (pa.width * pa.height);
}

// The processes below `pid`, at any depth.
function descendants(pid) {
  const parents = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      // The command name may hold spaces and parentheses: the fields after it follow the last ")".
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const [child, ppid] of parents) {
      if (ppid === parent) {
        found.push(child);
        walk(child);
      }
    }
  };
  walk(pid);
  return found;
}

function mapsFile(pid, file) {
  try {
    return fs.readFileSync(`/proc/${pid}/maps`, "utf8").includes(file);
  } catch {
    return false;
  }
}

describe("the Debian package", () => {
  let deb;
  let root;
  before(() => {
    const debs = fs.existsSync(PACKAGE_DIR) ? fs.readdirSync(PACKAGE_DIR).filter((f) => f.endsWith(".deb")) : [];
    assert.equal(debs.length, 1, `expected one .deb in ${PACKAGE_DIR} (make package writes it), found ${debs.length}`);
    deb = path.join(PACKAGE_DIR, debs[0]);
    root = process.env.ZEL_PACKAGE_ROOT ?? path.join(T, "root");
    if (!process.env.ZEL_PACKAGE_ROOT) run("dpkg-deb", ["-x", deb, root]);
  });

  it("holds the program, its web-process extension, menu entry, metadata and icons, and nothing else", () => {
    const entries = run("dpkg-deb", ["-c", deb])
      .split("\n")
      .filter((line) => line.startsWith("-"))
      .map((line) => ({ mode: line.split(/\s+/)[0], file: line.split(/\s+/).pop() }));
    const files = entries.map((e) => e.file).sort();
    const extension = `./usr/lib/${PRODUCT}/web-extensions/${EXTENSION}`;
    const expected = [
      `./usr/bin/${PRODUCT}`,
      extension,
      `./usr/share/applications/${ID}.desktop`,
      `./usr/share/metainfo/${ID}.metainfo.xml`,
      ...ICON_SIZES.map((n) => `./usr/share/icons/hicolor/${n}x${n}/apps/${ID}.png`),
      `./usr/share/icons/hicolor/scalable/apps/${ID}.svg`,
    ].sort();
    assert.deepEqual(files, expected);
    // A module the web process loads is read, never run.
    const modes = Object.fromEntries(entries.map((e) => [e.file, e.mode]));
    assert.equal(modes[`./usr/bin/${PRODUCT}`], "-rwxr-xr-x");
    assert.equal(modes[extension], "-rw-r--r--");
  });

  it("ships an extension that needs no search path of its own", () => {
    const dynamic = run("readelf", ["-d", path.join(root, `usr/lib/${PRODUCT}/web-extensions/${EXTENSION}`)]);
    assert.doesNotMatch(dynamic, /RPATH|RUNPATH/);
    assert.match(dynamic, /NEEDED.*libwebkit2gtk-4\.1\.so/);
  });

  it("declares its name, version and the libraries it needs, computed from the program's own links", () => {
    const field = (name) => run("dpkg-deb", ["-f", deb, name]).trim();
    assert.equal(field("Package"), PRODUCT);
    assert.equal(field("Version"), VERSION);
    assert.equal(field("Architecture"), run("dpkg", ["--print-architecture"]).trim());
    // dpkg-shlibdeps writes each library package with the lowest version whose
    // symbols the program uses; a hand-written list would not name them all so.
    const depends = field("Depends").split(/,\s*/);
    for (const library of ["libc6", "libstdc++6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "libzstd1"]) {
      assert.ok(
        depends.some((d) => new RegExp(`^${library.replace(/[+.]/g, "\\$&")} \\(>= [^)]+\\)$`).test(d)),
        `Depends lacks ${library} with a version: ${depends.join(", ")}`,
      );
    }
  });

  it("installs a desktop entry and AppStream metadata that validate and name the program, its icon and window class", () => {
    const desktopFile = path.join(root, `usr/share/applications/${ID}.desktop`);
    const metainfo = path.join(root, `usr/share/metainfo/${ID}.metainfo.xml`);
    for (const [cmd, args] of /** @type {[string, string[]][]} */ ([
      ["desktop-file-validate", [desktopFile]],
      ["appstreamcli", ["validate", "--no-net", "--no-color", metainfo]],
    ])) {
      const result = spawnSync(cmd, args, { encoding: "utf8" });
      assert.equal(result.status, 0, `${cmd}: ${result.stdout}${result.stderr}`);
      assert.doesNotMatch(result.stdout + result.stderr, /error|warning/i);
    }

    const entry = desktopEntry(desktopFile);
    assert.equal(entry.Name, TITLE);
    assert.equal(entry.Exec, `/usr/bin/${PRODUCT}`);
    fs.accessSync(path.join(root, entry.Exec), fs.constants.X_OK);
    assert.equal(entry.Icon, ID);
    assert.equal(entry.StartupWMClass, ID);
    assert.ok(entry.Categories.split(";").includes("Graphics") && entry.Categories.split(";").includes("MedicalSoftware"));

    const xml = fs.readFileSync(metainfo, "utf8");
    assert.match(xml, new RegExp(`<id>${ID}</id>`));
    assert.match(xml, new RegExp(`<launchable type="desktop-id">${ID}\\.desktop</launchable>`));
    assert.match(xml, new RegExp(`<release version="${VERSION.replace(/\./g, "\\.")}"`));

    for (const n of ICON_SIZES) {
      const icon = pixels(path.join(root, `usr/share/icons/hicolor/${n}x${n}/apps/${ID}.png`));
      assert.deepEqual([icon.width, icon.height], [n, n]);
    }
  });

  it("starts from its installed path and shows the home screen in a window with the entry's class and icon", async () => {
    const env = (name) => {
      const base = path.join(T, name);
      for (const d of ["home", "data", "cache"]) fs.mkdirSync(path.join(base, d), { recursive: true });
      return { HOME: path.join(base, "home"), XDG_DATA_HOME: path.join(base, "data"), XDG_CACHE_HOME: path.join(base, "cache") };
    };

    // The reference: the tested build, driven through WebDriver, on its home screen.
    const reference = await startApp({ env: env("reference") });
    let referenceShot;
    try {
      await reference.waitFor(
        `return document.body.innerText.includes(${JSON.stringify(HOME_TITLE_ES)}) && document.fonts.status === "loaded";`,
      );
      referenceShot = await settledShot(reference.display, reference.windowId(), "reference");
    } finally {
      await reference.stop();
    }

    const app = await runExecutable({ executable: path.join(root, `usr/bin/${PRODUCT}`), env: env("installed") });
    try {
      const main = await waitFor(() => app.windows().find((w) => w.title === TITLE), "the window", 45000);
      // The same picture as the reference, once the page has drawn.
      let share = 1;
      let count = 0;
      await waitFor(
        () => {
          const shot = path.join(T, `installed-${count++}.png`);
          run("import", ["-window", main.id, shot], { env: { ...process.env, DISPLAY: app.display } });
          share = differingShare(shot, referenceShot);
          return share < 0.001;
        },
        "the home screen",
        45000,
        { interval: 500 },
      ).catch((error) => assert.fail(`${error.message}; ${(share * 100).toFixed(2)} % of the pixels differ from the home screen`));

      const entry = desktopEntry(path.join(root, `usr/share/applications/${ID}.desktop`));
      assert.deepEqual(wmClass(app.display, main.id), [entry.StartupWMClass, entry.StartupWMClass]);
      const icon = windowIcon(app.display, main.id);
      const themed = pixels(path.join(root, `usr/share/icons/hicolor/${icon.width}x${icon.height}/apps/${entry.Icon}.png`));
      assert.ok(icon.rgba.equals(themed.rgba), "the window's icon is not the entry's icon");

      // The page's process has the installed extension loaded: files go through the fast byte path.
      const installedExtension = path.join(root, `usr/lib/${PRODUCT}/web-extensions/${EXTENSION}`);
      const loaded = descendants(app.child.pid).filter((pid) => mapsFile(pid, installedExtension));
      assert.ok(loaded.length > 0, `no process of the installed program has ${installedExtension} loaded`);
    } finally {
      await app.stop();
    }
    const { stderr } = await app.exited;
    assert.doesNotMatch(stderr, /extension was not found/);
  });
});
