/// <reference lib="webworker" />
// The decode worker: receives the pool configuration once, then decodes one
// frame at a time and transfers the pixels back.
import { configureCodecs, initializeAllCodecs, type WasmUrls } from "./codecs";
import { decodeFrameSync } from "./decoders";
import type { FromWorker, ToWorker } from "./webWorkerManager";
import type { FrameInfo } from "./types";

interface DecodeTaskData {
  transferSyntaxUid: string;
  frameBytes: Uint8Array;
  info: FrameInfo;
}

const scope = self as unknown as DedicatedWorkerGlobalScope;

function reply(message: FromWorker, transfer: Transferable[] = []): void {
  scope.postMessage(message, transfer);
}

scope.onmessage = async (event: MessageEvent<ToWorker>) => {
  const message = event.data;
  if (message.type === "initialize") {
    configureCodecs((message.wasmUrls ?? {}) as WasmUrls);
    if (message.config.taskConfiguration?.decodeTask?.initializeCodecsOnStartup) {
      // A codec that fails to start here is retried when a frame needs it.
      await initializeAllCodecs().catch(() => undefined);
    }
    reply({ type: "initialized" });
    return;
  }
  // A "discard" message only brings a buffer here to be dropped.
  if (message.type !== "task") return;
  const { taskId, taskType } = message;
  try {
    if (taskType !== "decodeTask") throw new Error(`unknown task type ${taskType}`);
    const data = message.data as DecodeTaskData;
    const result = await decodeFrameSync(data.transferSyntaxUid, data.frameBytes, data.info);
    reply({ type: "result", taskId, result }, [result.pixelData.buffer as ArrayBuffer]);
  } catch (e) {
    reply({ type: "error", taskId, message: e instanceof Error ? e.message : String(e) });
  }
};
