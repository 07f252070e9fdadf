import { createContext, type ReactNode, useContext } from "react";
import type { core } from "@zel/imaging";
import type { ToolLibrary } from "@zel/tools";

/** The rendering core and the tool library created around it, set up once at start. */
export interface ImagingKit {
  core: typeof core;
  tools: ToolLibrary;
}

const ImagingKitContext = createContext<ImagingKit | null>(null);

export function ImagingKitProvider({ kit, children }: { kit: ImagingKit; children: ReactNode }) {
  return <ImagingKitContext.Provider value={kit}>{children}</ImagingKitContext.Provider>;
}

/** The imaging kit of the nearest ImagingKitProvider. */
export function useImagingKit(): ImagingKit {
  const kit = useContext(ImagingKitContext);
  if (!kit) throw new Error("useImagingKit needs an ImagingKitProvider above it");
  return kit;
}
