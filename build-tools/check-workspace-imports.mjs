#!/usr/bin/env node
// Checks that every workspace declares what it imports: each library or
// workspace package a file imports is listed in the package.json of the
// workspace the file belongs to, and no relative import leaves its workspace
// (a package reaches another package, or the app, only by name). Node's own
// modules need no declaration. Exits 1 and lists every fault when one is found.
import fs from "node:fs";
import { builtinModules } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const SOURCE = /\.(ts|tsx|js|mjs)$/;
// Skipped wherever they occur: installed libraries only. The generated and
// native folders at the top (build/, host/, public/, .testdata/) are never
// walked, since the root workspace is read from its own folders below; a name
// matched at any depth would skip a workspace's folder of the same name.
const SKIP = new Set(["node_modules"]);
const BUILTIN = new Set(builtinModules);

function filesUnder(dir) {
  if (!fs.existsSync(dir)) return [];
  if (fs.statSync(dir).isFile()) return [dir];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    if (SKIP.has(entry.name)) return [];
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return filesUnder(full);
    return SOURCE.test(entry.name) && !entry.name.endsWith(".d.ts") ? [full] : [];
  });
}

const readJson = (file) => JSON.parse(fs.readFileSync(file, "utf8"));
const declared = (manifest) => new Set(Object.keys({ ...manifest.dependencies, ...manifest.devDependencies, ...manifest.peerDependencies }));

// The root workspace is the app with its tests, benches and build tools; each
// folder under packages/ is a workspace of its own.
const rootManifest = readJson(path.join(ROOT, "package.json"));
const packages = fs
  .readdirSync(path.join(ROOT, "packages"))
  .filter((name) => fs.existsSync(path.join(ROOT, "packages", name, "package.json")))
  .map((name) => {
    const dir = path.join(ROOT, "packages", name);
    return { dir, manifest: readJson(path.join(dir, "package.json")), files: filesUnder(dir) };
  });
const workspaces = [
  {
    dir: ROOT,
    manifest: rootManifest,
    files: ["src", "tests", "bench", "build-tools", "vite.config.ts", "eslint.config.js"].flatMap((p) => filesUnder(path.join(ROOT, p))),
  },
  ...packages,
];

// "@scope/name/sub" → "@scope/name", "name/sub" → "name".
function packageName(specifier) {
  const parts = specifier.split("/");
  return specifier.startsWith("@") ? parts.slice(0, 2).join("/") : parts[0];
}

const faults = [];
for (const workspace of workspaces) {
  const own = declared(workspace.manifest);
  const name = workspace.manifest.name;
  for (const file of workspace.files) {
    const { importedFiles } = ts.preProcessFile(fs.readFileSync(file, "utf8"), true, true);
    for (const { fileName } of importedFiles) {
      const specifier = fileName.replace(/\?.*$/, "");
      const where = path.relative(ROOT, file);
      if (specifier.startsWith(".")) {
        const target = path.resolve(path.dirname(file), specifier);
        const inside =
          workspace.dir === ROOT ? !target.startsWith(path.join(ROOT, "packages") + path.sep) : target.startsWith(workspace.dir + path.sep);
        if (!inside) faults.push(`${where}: "${fileName}" reaches outside ${name}; import the package by its name instead`);
        continue;
      }
      if (specifier.startsWith("node:") || BUILTIN.has(specifier) || specifier.startsWith("/")) continue;
      const library = packageName(specifier);
      if (library === name) continue;
      if (!own.has(library)) faults.push(`${where}: imports "${library}", which ${name}'s package.json does not declare`);
    }
  }
}

if (faults.length) {
  console.error(`${faults.length} undeclared or out-of-workspace imports:\n  ${faults.join("\n  ")}`);
  process.exit(1);
}
console.log(`Every import of ${workspaces.length} workspaces is declared.`);
