/**
 * Returns a new list with the elements of `list` in ascending order of the
 * text of their field `key`. Each text is lower-cased by the locale's rules
 * and compared by UTF-16 code unit (a prefix sorts first). The sort is stable
 * and the given list is left unchanged.
 */
export function sortAscElementsByKey<T extends object, K extends keyof T>(list: readonly T[], key: K): T[] {
  const keyed = list.map((element, index) => ({
    element,
    index,
    text: String(element[key] ?? "").toLocaleLowerCase(),
  }));
  keyed.sort((a, b) => {
    // Plain < and > on strings compare UTF-16 code units, unlike localeCompare.
    if (a.text < b.text) return -1;
    if (a.text > b.text) return 1;
    return a.index - b.index;
  });
  return keyed.map((k) => k.element);
}
