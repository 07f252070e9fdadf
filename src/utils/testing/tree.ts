import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";
import { afterEach } from "vitest";

/** Tree layout: "a/b/" makes a folder, "a/f" a file with the given bytes or text, {link} a symbolic link. */
export type TreeLayout = Record<string, string | Uint8Array | null | { link: string }>;

export function makeTree(layout: TreeLayout, root = mkdtempSync(nodePath.join(os.tmpdir(), "zel-utils-"))): string {
  for (const [rel, content] of Object.entries(layout)) {
    const full = nodePath.join(root, rel);
    if (rel.endsWith("/")) {
      mkdirSync(full, { recursive: true });
      continue;
    }
    mkdirSync(nodePath.dirname(full), { recursive: true });
    if (content && typeof content === "object" && "link" in content) {
      symlinkSync(content.link.startsWith("/") ? content.link : nodePath.join(root, content.link), full);
    } else {
      writeFileSync(full, content ?? "");
    }
  }
  return root;
}

export function removeTree(root: string): void {
  rmSync(root, { recursive: true, force: true });
}

/** A tree maker for one test file: each tree it makes is removed after the test that made it. */
export function treesRemovedAfterEach(): (layout: TreeLayout) => string {
  const roots: string[] = [];
  afterEach(() => roots.splice(0).forEach(removeTree));
  return (layout) => {
    const root = makeTree(layout);
    roots.push(root);
    return root;
  };
}
