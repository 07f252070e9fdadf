#!/usr/bin/env node
// Keeps the host's core layered. Each folder of host/src/core sits on one
// layer of LAYERS; a file may include headers of its own folder and of the
// folders below it, never of a folder above. The core includes nothing from
// outside it (no back end, no platform's file access), and the POSIX file
// access (host/src/posix) includes only the core and itself, as the Windows
// one does from its back end's folder. Exits 1 and lists every fault.
//
//   node build-tools/check-host-layers.mjs [host/src]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

// Bottom first. "." is the core's own top folder.
const LAYERS = [
  ".", // the result type, the platform's constants, the application manifest
  "files", // what each platform's file access provides
  "shell", // the back-end interface and its result types
  "urls", // origins, web addresses, percent decoding
  "paths", // path rules of both platforms, standard folders
  "channel", // invocation keys, the message channel, the service registry
  "assets", // the embedded interface, initialization scripts, the icon
  "protocols", // the UI scheme, the local file protocol, request methods
  "services", // the native services the page calls
  "backend", // the shared back-end base and start-up
];

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const SOURCES = path.resolve(process.argv[2] ?? path.join(ROOT, "host", "src"));
const INCLUDE = /^\s*#\s*include\s+"([^"]+)"/gm;

/** @param {string} dir @returns {string[]} */
function filesUnder(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return filesUnder(full);
    return /\.(h|cpp)$/.test(entry.name) ? [full] : [];
  });
}

/** The folder of core/<...> a path names, "." for the core's own top folder. @param {string} corePath */
function coreFolder(corePath) {
  const parts = corePath.split("/");
  return parts.length > 2 ? parts[1] : ".";
}

/** @param {string} file */
const includesOf = (file) => [...fs.readFileSync(file, "utf8").matchAll(INCLUDE)].map((m) => m[1]);

const faults = [];
const coreFiles = filesUnder(path.join(SOURCES, "core"));
for (const file of coreFiles) {
  const own = path.relative(SOURCES, file).split(path.sep).join("/");
  const ownFolder = coreFolder(own);
  const ownLayer = LAYERS.indexOf(ownFolder);
  if (ownLayer < 0) {
    faults.push(`${own}: the folder core/${ownFolder} has no layer (add it to LAYERS in build-tools/check-host-layers.mjs)`);
    continue;
  }
  for (const included of includesOf(file)) {
    if (!included.startsWith("core/")) {
      faults.push(`${own}: includes "${included}", from outside the core`);
      continue;
    }
    const folder = coreFolder(included);
    const layer = LAYERS.indexOf(folder);
    if (layer > ownLayer || layer < 0) {
      faults.push(`${own}: includes "${included}" (core/${folder}), a layer above core/${ownFolder}`);
    }
  }
}
for (const file of filesUnder(path.join(SOURCES, "posix"))) {
  const own = path.relative(SOURCES, file).split(path.sep).join("/");
  for (const included of includesOf(file)) {
    if (!included.startsWith("core/") && !included.startsWith("posix/")) {
      faults.push(`${own}: includes "${included}"; the POSIX file access takes only the core`);
    }
  }
}

if (coreFiles.length === 0) faults.push(`no core sources under ${SOURCES}`);
if (faults.length > 0) {
  console.error(`Includes that break the host core's layers (bottom to top: ${LAYERS.join(", ")}):`);
  for (const fault of faults) console.error(`  ${fault}`);
  process.exit(1);
}
