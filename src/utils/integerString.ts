/**
 * Integer-string value of an IS attribute: an integer, `undefined` when the
 * attribute is absent or empty, or NaN when its first value has no leading
 * integer. JavaScript's parseInt gives exactly this rule: optional sign,
 * "0x" for hexadecimal, the longest run of digits, NaN when there is none.
 */
export type IntegerString = number | undefined;

export function parseIntegerString(text: string | undefined): IntegerString {
  if (text === undefined) return undefined;
  return parseInt(text.split("\\")[0].trim());
}

const isInteger = (value: IntegerString): value is number => typeof value === "number" && !Number.isNaN(value);

/**
 * Orders integer-string values for sorting: numbers ascending, then every
 * absent or not-a-number value, which compare equal among themselves so that
 * a stable sort keeps their order. A total order, unlike treating them as 0
 * or as equal to everything (which lets one such value scramble the rest).
 */
export function compareIntegerString(a: IntegerString, b: IntegerString): number {
  const aIs = isInteger(a);
  const bIs = isInteger(b);
  if (aIs && bIs) return a - b;
  if (aIs) return -1;
  if (bIs) return 1;
  return 0;
}
