import { HostError } from "./hostError";
import type { EventHandler, UnlistenFn } from "./types";

// The host's build step wraps this script and defines the key of this file.
declare const __ZEL_INVOKE_KEY__: number | undefined;

interface ZelEvents {
  listen(name: string, handler: (event: { event: string; payload: unknown }) => void): () => void;
}

type IpcWindow = Record<string, unknown> & {
  __ZEL_IPC__?: (message: string) => void;
  __ZEL_EVENTS__?: ZelEvents;
};

function invokeKey(): number | undefined {
  return typeof __ZEL_INVOKE_KEY__ === "number" ? __ZEL_INVOKE_KEY__ : undefined;
}

function ipcWindow(): IpcWindow {
  return globalThis as unknown as IpcWindow;
}

let callbackSeq = 0;
function callbackName(): string {
  callbackSeq += 1;
  const random = Math.floor(Math.random() * 0x7fffffff).toString(36);
  return `_zcb_${callbackSeq}_${random}`;
}

/**
 * Sends one request to the host and settles with its reply, or rejects with a
 * HostError carrying the host's error text. The host calls exactly one of the
 * two one-shot callbacks; both are removed on the first call.
 */
export function invoke<T>(module: string, cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const win = ipcWindow();
    const post = win.__ZEL_IPC__;
    if (typeof post !== "function") {
      reject(new HostError("host channel unavailable"));
      return;
    }
    const callback = callbackName();
    const error = callbackName();
    const cleanup = () => {
      delete win[callback];
      delete win[error];
    };
    win[callback] = (value: T) => {
      cleanup();
      resolve(value);
    };
    win[error] = (reason: string) => {
      cleanup();
      reject(new HostError(String(reason)));
    };
    try {
      post(JSON.stringify({ module, cmd, args, key: invokeKey(), callback, error }));
    } catch (e) {
      cleanup();
      reject(new HostError(e instanceof Error ? e.message : String(e)));
    }
  });
}

/** Subscribes to a host event; resolves with the function that ends the subscription. */
export async function listenOnWindow<T>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
  const registry = ipcWindow().__ZEL_EVENTS__;
  if (!registry || typeof registry.listen !== "function") throw new HostError("host event registry unavailable");
  return registry.listen(event, handler as (e: { event: string; payload: unknown }) => void);
}
