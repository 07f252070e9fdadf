import { readFileSync, statSync } from "node:fs";
import nodePath from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const repo = nodePath.resolve(nodePath.dirname(fileURLToPath(import.meta.url)), "../../..");
const aliases: Record<string, string> = {
  "@zel/host": "packages/host/src/index.ts",
  "@zel/host/node": "packages/host/src/node/index.ts",
  "@zel/core": "packages/core/src/index.ts",
};

function resolveImport(from: string, specifier: string): string | undefined {
  if (specifier in aliases) return nodePath.join(repo, aliases[specifier]);
  if (!specifier.startsWith(".")) return undefined; // a package of node_modules or a builtin
  const base = nodePath.resolve(nodePath.dirname(from), specifier);
  return [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`].find((c) => statSync(c, { throwIfNoEntry: false })?.isFile());
}

/** Every module specifier reachable from the entries through our own files. */
function reachableImports(entries: string[]): Map<string, string> {
  const seen = new Set<string>();
  const importsFound = new Map<string, string>();
  const queue = entries.map((e) => nodePath.join(repo, e));
  while (queue.length) {
    const file = queue.pop()!;
    if (seen.has(file)) continue;
    seen.add(file);
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(/(?:import|export)\s[^'"]*?from\s+["']([^"']+)["']|import\(\s*["']([^"']+)["']\s*\)/g)) {
      const specifier = m[1] ?? m[2];
      importsFound.set(specifier, file);
      const next = resolveImport(file, specifier);
      if (next) queue.push(next);
    }
  }
  return importsFound;
}

describe("what the page bundles", () => {
  it("reaches no Node module from the host client, the study logic or the store", () => {
    const importsFound = reachableImports([
      "packages/host/src/index.ts",
      "packages/core/src/index.ts",
      "src/utils/loadStudy.ts",
      "src/common/store/index.ts",
    ]);
    const nodeOnly = [...importsFound.entries()].filter(
      ([specifier]) => specifier.startsWith("node:") || specifier === "@zel/host/node" || /^(fs|path|os|http|child_process)$/.test(specifier),
    );
    expect(nodeOnly).toEqual([]);
    expect(importsFound.has("dicom-parser")).toBe(true); // the walk does reach the reader
  });
});
