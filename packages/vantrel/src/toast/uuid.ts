/** A random UUID, version 4 (RFC 4122). */
export function uuidV4(): string {
  const c = globalThis.crypto;
  // randomUUID exists only in secure contexts; the custom scheme the viewer
  // is served from may not count as one, getRandomValues works everywhere.
  if (typeof c.randomUUID === "function") return c.randomUUID();
  const b = c.getRandomValues(new Uint8Array(16));
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  const hex = Array.from(b, (v) => v.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
