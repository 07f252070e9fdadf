// Command-line options shared by the benches: `--name N` numbers and bare
// `--flag` switches, read from this process's arguments.
const argv = process.argv.slice(2);

/** The number after `name`, or `dflt` when `name` is not given. */
export function numberOption(name, dflt) {
  const i = argv.indexOf(name);
  return i >= 0 ? Number(argv[i + 1]) : dflt;
}

/** Whether the switch `name` is given. */
export function flagOption(name) {
  return argv.includes(name);
}

/** The comma-separated words after `name`, or `dflt` when `name` is not given. */
export function listOption(name, dflt) {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1].split(",").filter(Boolean) : dflt;
}
