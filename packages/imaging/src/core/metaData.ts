export type MetaDataProvider = (type: string, imageId: string) => unknown;

const providers: { provider: MetaDataProvider; priority: number }[] = [];

export function addProvider(provider: MetaDataProvider, priority = 0): void {
  if (providers.some((p) => p.provider === provider)) return;
  let i = 0;
  while (i < providers.length && providers[i].priority >= priority) i++;
  providers.splice(i, 0, { provider, priority });
}

export function removeProvider(provider: MetaDataProvider): void {
  const i = providers.findIndex((p) => p.provider === provider);
  if (i >= 0) providers.splice(i, 1);
}

/** Asks the providers in priority order; the first defined answer wins. */
export function get(type: string, imageId: string): any {
  for (const { provider } of providers) {
    const value = provider(type, imageId);
    if (value !== undefined) return value;
  }
  return undefined;
}

export const metaData = { addProvider, removeProvider, get };
