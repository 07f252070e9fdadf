import { createContext, type ReactNode, useContext } from "react";
import type { HostServices } from "@zel/host";

// The host client the screens talk to: the web view's message channel in the
// page, the Node stand-in in tests. Given once at the root.
const HostContext = createContext<HostServices | null>(null);

export function HostProvider({ host, children }: { host: HostServices; children: ReactNode }) {
  return <HostContext.Provider value={host}>{children}</HostContext.Provider>;
}

/** The host client of the nearest HostProvider. */
export function useHost(): HostServices {
  const host = useContext(HostContext);
  if (!host) throw new Error("useHost needs a HostProvider above it");
  return host;
}
