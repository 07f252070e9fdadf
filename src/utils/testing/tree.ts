import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import nodePath from "node:path";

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
