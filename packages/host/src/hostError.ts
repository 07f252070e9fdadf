/**
 * The failure of a host service. Its message is the host's own error text,
 * unchanged ("failed to execute API: ..." for the file, path and shell
 * services): the text is the host's contract, the Error is how the page
 * carries it.
 */
export class HostError extends Error {
  constructor(text: string) {
    super(text);
    this.name = "HostError";
  }
}
