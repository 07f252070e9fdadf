import { HostError, type FileEntry } from "@zel/host";
import { NodeHostServices, type NodeHostOptions } from "@zel/host/node";

/**
 * Node host services that show some absolute folders (/media/, /Volumes/)
 * from a temporary tree, record every listing, and can be told to fail
 * listings of given paths. (A Windows host maps its drives with the stand-in's
 * own `drives` option.)
 */
export class MappedHostServices extends NodeHostServices {
  readonly listed: string[] = [];

  constructor(
    options: NodeHostOptions,
    private readonly mounts: Record<string, string> = {},
    private readonly failing: Record<string, string> = {},
  ) {
    super(options);
  }

  override async readDir(path: string): Promise<FileEntry[]> {
    this.listed.push(path);
    if (path in this.failing) throw new HostError(this.failing[path]);
    for (const [prefix, real] of Object.entries(this.mounts)) {
      if (path.startsWith(prefix)) {
        const entries = await super.readDir(real + path.slice(prefix.length));
        return entries.map((e) => ({ ...e, path: prefix + e.path.slice(real.length) }));
      }
    }
    return super.readDir(path);
  }
}
