// ESLint: the TypeScript rules, the rules of hooks with their dependency lists,
// and the import rules that keep the package graph as designed. Style is
// Prettier's (npx prettier --check), not ESLint's.
import { builtinModules } from "node:module";
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// Test files and the Node-side helpers they share run in Node, not in the page.
const TESTS = ["**/*.test.{ts,tsx}", "**/*.testkit.ts", "**/testSupport.ts", "**/testing/**"];

// The page runs in the web view: no Node module, and not the host client's
// Node implementation of the host services.
const pageImports = {
  paths: [
    ...builtinModules.map((name) => ({ name, message: "Page code runs in the web view, which has no Node modules." })),
    { name: "@zel/host/node", message: "The Node host services are for tests and tools, never for the page." },
  ],
  patterns: [{ group: ["node:*"], message: "Page code runs in the web view, which has no Node modules." }],
};
// Only the store module holds the state library; everyone else uses the store.
const stateLibrary = {
  paths: [{ name: "zustand", message: "Use the store (src/common/store), the one module that wraps zustand." }],
  patterns: [{ group: ["zustand/*"], message: "Use the store (src/common/store), the one module that wraps zustand." }],
};

export default tseslint.config(
  // Of the host, only the scripts it gives the page and the stand-in WebView2
  // runtime's bridge are JavaScript to check.
  {
    ignores: [
      "build/",
      "host/*",
      "!host/src/",
      "host/src/*",
      "!host/src/init/",
      "!host/tests/",
      "host/tests/*",
      "!host/tests/win/",
      "host/tests/win/*",
      "!host/tests/win/stand_in_runtime/",
      "node_modules/",
      ".testdata/",
      "public/",
      "packages/imaging/video-decoder/out/",
      "**/*.d.ts",
    ],
  },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      // `any` marks the few deliberately untyped boundaries (metadata providers, test doubles).
      "@typescript-eslint/no-explicit-any": "off",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_", caughtErrors: "none" }],
    },
  },
  {
    // Plain page scripts; the host puts the page's key where the placeholder stands.
    files: ["host/src/init/*.js", "host/tests/win/stand_in_runtime/*.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.browser, __ZEL_KEY_PLACEHOLDER_5f1c9e__: "readonly" } },
  },
  {
    files: ["src/**/*.{ts,tsx}", "packages/*/src/**/*.{ts,tsx}"],
    ignores: [...TESTS, "packages/host/src/node/**", "src/common/store/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        { paths: [...pageImports.paths, ...stateLibrary.paths], patterns: [...pageImports.patterns, ...stateLibrary.patterns] },
      ],
    },
  },
  {
    files: ["src/common/store/**/*.{ts,tsx}"],
    ignores: TESTS,
    rules: { "no-restricted-imports": ["error", pageImports] },
  },
  {
    files: [...TESTS.map((glob) => `{src,packages}/${glob}`), "tests/**", "bench/**", "build-tools/**", "vite.config.ts"],
    rules: { "no-restricted-imports": ["error", stateLibrary] },
  },
);
