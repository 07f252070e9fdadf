// Loads the interface's TypeScript modules in Node through Vite, so a bench
// can run the same code the page runs. Close the returned server when done.
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

export async function loadInterfaceModules(...modulePaths) {
  const { createServer } = await import(path.join(repo, "node_modules/vite/dist/node/index.js"));
  const server = await createServer({
    root: repo,
    configFile: false,
    logLevel: "error",
    server: { middlewareMode: true, hmr: false, watch: null },
    appType: "custom",
  });
  const modules = [];
  for (const modulePath of modulePaths) modules.push(await server.ssrLoadModule(modulePath));
  return { server, modules };
}
