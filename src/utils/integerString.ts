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

export function isNotANumber(value: IntegerString): boolean {
  return typeof value === "number" && Number.isNaN(value);
}
