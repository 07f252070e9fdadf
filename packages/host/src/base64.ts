/**
 * Bytes as standard base64 text, the form bytes take in a message to the
 * host. Built in slices: one String.fromCharCode call over many megabytes
 * would exceed the engine's argument limit.
 */
export function bytesToBase64(bytes: Uint8Array): string {
  const SLICE = 0x8000;
  let binary = "";
  for (let i = 0; i < bytes.length; i += SLICE) {
    binary += String.fromCharCode(...bytes.subarray(i, i + SLICE));
  }
  return btoa(binary);
}
