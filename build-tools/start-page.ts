import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import type { Plugin } from "vite";

// Writes build/index.html from the template in public/: the bundle's style
// sheets go where the template marks them in the head, its scripts at the end
// of the body as classic deferred scripts. Every other file of public/ is
// copied unchanged, and asset-manifest.json lists the build's files and its
// entry points.
export function startPage(opts: { template: string; publicDir: string }): Plugin {
  return {
    name: "zel-start-page",
    apply: "build",
    enforce: "post",
    generateBundle(_options, bundle) {
      const files = Object.keys(bundle);
      const css = files.filter((f) => f.endsWith(".css"));
      const js = files.filter((f) => f.endsWith(".js") && (bundle[f] as { isEntry?: boolean }).isEntry);
      const template = readFileSync(opts.template, "utf8");
      if (!template.includes("<!--styles-->") || !template.includes("<!--scripts-->")) {
        throw new Error(`${opts.template} needs the <!--styles--> and <!--scripts--> markers`);
      }
      const html = template
        .replace("<!--styles-->", css.map((f) => `<link href="/${f}" rel="stylesheet">`).join(""))
        .replace("<!--scripts-->", js.map((f) => `<script defer="defer" src="/${f}"></script>`).join(""));
      this.emitFile({ type: "asset", fileName: "index.html", source: html });
      const walk = (dir: string): string[] =>
        readdirSync(dir).flatMap((name) => {
          const full = join(dir, name);
          return statSync(full).isDirectory() ? walk(full) : [full];
        });
      const emitted = [...files, "index.html"];
      for (const file of walk(opts.publicDir)) {
        const fileName = relative(opts.publicDir, file).split("\\").join("/");
        if (fileName === "index.html") continue;
        this.emitFile({ type: "asset", fileName, source: readFileSync(file) });
        emitted.push(fileName);
      }
      const manifest = {
        files: Object.fromEntries(emitted.sort().map((f) => [f, `/${f}`])),
        entrypoints: [...css, ...js],
      };
      this.emitFile({ type: "asset", fileName: "asset-manifest.json", source: JSON.stringify(manifest, null, 2) + "\n" });
    },
  };
}
