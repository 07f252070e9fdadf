import { defineConfig } from "vitest/config";
import { startPage } from "./build-tools/start-page";

// The host wraps every .js file of build/ in a function before embedding it,
// so the interface is emitted as classic scripts (one iife bundle, no ES
// module syntax) with absolute paths: client routes such as /viewer reload
// through the UI scheme and must still find /static/...
export default defineConfig({
  base: "/",
  publicDir: false,
  esbuild: { jsx: "automatic" },
  plugins: [startPage({ template: "public/index.html", publicDir: "public" })],
  build: {
    outDir: "build",
    emptyOutDir: true,
    assetsDir: "static/media",
    sourcemap: true,
    modulePreload: false,
    cssCodeSplit: false,
    rollupOptions: {
      input: "src/index.tsx",
      output: {
        format: "iife",
        inlineDynamicImports: true,
        entryFileNames: "static/js/main.[hash].js",
        assetFileNames: (info) =>
          (info.names?.[0] ?? info.name ?? "").endsWith(".css") ? "static/css/main.[hash][extname]" : "static/media/[name].[hash][extname]",
      },
    },
  },
  worker: {
    format: "iife",
    // Named as the page names its assets, so a .wasm both import (jxl-oxide's) is emitted once.
    rollupOptions: { output: { assetFileNames: "static/media/[name].[hash][extname]" } },
  },
  test: {
    include: ["src/**/*.test.{ts,tsx}", "packages/*/src/**/*.test.{ts,tsx}"],
    environment: "node",
    globalSetup: ["tests/data/vitest-setup.ts"],
    setupFiles: ["packages/imaging/src/testing/nodeCodecs.setup.ts"],
    testTimeout: 60000,
  },
});
