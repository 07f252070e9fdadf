// Starts the automation build of the executable under Xvfb through
// WebKitWebDriver and offers script execution in its page. Kept small for the
// imaging tests; everything started here is stopped by close().
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const APP = process.env.ZEL_APP_AUTOMATION ?? path.join(REPO, "host/out/zel-pacs-offline-automation");

export async function openApp({ env: extraEnv = {} } = {}) {
  const display = `:${200 + (process.pid % 50)}`;
  const port = 5200 + (process.pid % 300);
  const env = { ...process.env, ...extraEnv, DISPLAY: display, GDK_BACKEND: "x11", LIBGL_ALWAYS_SOFTWARE: "1" };
  const children = [];
  const start = (cmd, args) => {
    const child = spawn(cmd, args, { env, stdio: "ignore", detached: true });
    children.push(child);
    return child;
  };
  const close = async () => {
    for (const child of children.reverse()) {
      try {
        process.kill(-child.pid, "SIGTERM");
      } catch {
        // already gone
      }
    }
  };
  try {
    start("Xvfb", [display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"]);
    await sleep(500);
    start("WebKitWebDriver", [`--port=${port}`]);
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, url, body) => {
      const res = await fetch(base + url, {
        method,
        headers: { "content-type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const json = await res.json();
      if (json.value?.error) throw new Error(`${json.value.error}: ${json.value.message}`);
      return json.value;
    };
    let session;
    for (let i = 0; !session; i++) {
      try {
        session = await call("POST", "/session", {
          capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: APP, args: [] }, timeouts: { script: 60000 } } },
        });
      } catch (error) {
        if (i >= 50) throw error;
        await sleep(200);
      }
    }
    const S = (p) => `/session/${session.sessionId}${p}`;
    const execute = (script, args = []) => call("POST", S("/execute/sync"), { script, args });
    const executeAsync = (script, args = []) => call("POST", S("/execute/async"), { script, args });
    const waitFor = async (script, timeoutMs = 20000) => {
      const end = Date.now() + timeoutMs;
      for (;;) {
        try {
          if (await execute(script)) return;
        } catch {
          // the page may still be loading
        }
        if (Date.now() > end) throw new Error(`timed out waiting for: ${script}`);
        await sleep(100);
      }
    };
    return {
      execute,
      executeAsync,
      waitFor,
      close: async () => {
        await call("DELETE", S("")).catch(() => {});
        await close();
      },
    };
  } catch (error) {
    await close();
    throw error;
  }
}
