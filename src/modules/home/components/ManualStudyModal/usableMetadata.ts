// The reader assigns series by looking through every instance of the
// metadata's series hierarchy for each file. An instance without a text
// `file_path` (null, a number, a missing field), or an instance list that is
// not a list, would make that lookup fail for every file and so throw away a
// folder of good images. Such metadata is not used: the series then come from
// the images themselves. Anything the lookup can live with is kept unchanged.

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null;

export function usableMetadata<T>(metadata: T): T | undefined {
  if (!isRecord(metadata)) return metadata ?? undefined;
  const hierarchy = (metadata as Record<string, unknown>).series_hierarchy;
  if (!isRecord(hierarchy)) return metadata;
  for (const serie of Object.values(hierarchy)) {
    if (!isRecord(serie)) continue;
    const instances = serie.instances;
    if (instances === undefined || instances === null) continue;
    if (!Array.isArray(instances)) return undefined;
    for (const instance of instances) {
      if (!isRecord(instance) || typeof instance.file_path !== "string") return undefined;
    }
  }
  return metadata;
}
