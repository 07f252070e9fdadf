// Small structured-report files for tests: content items built as element
// lists, written by dicomWriter.
import { type ElementEntry, EXPLICIT_LE, writeDicom } from "./dicomWriter";

export const code = (value: string, scheme: string, meaning: string | Uint8Array): ElementEntry[] => [
  ["00080100", "SH", value],
  ["00080102", "SH", scheme],
  ["00080104", "LO", meaning],
];

/** One content item: relationship, value type, concept name, value elements and children. */
export function contentItem(
  relationship: string,
  valueType: string,
  concept: ElementEntry[],
  value: ElementEntry[] = [],
  children: ElementEntry[][] = [],
): ElementEntry[] {
  return [
    ["0040a010", "CS", relationship],
    ["0040a040", "CS", valueType],
    ["0040a043", "SQ", [concept]],
    ...value,
    ...(children.length ? [["0040a730", "SQ", children] as ElementEntry] : []),
  ];
}

export const container = (relationship: string, concept: ElementEntry[], children: ElementEntry[][]) =>
  contentItem(relationship, "CONTAINER", concept, [["0040a050", "CS", "SEPARATE"]], children);

export const num = (concept: ElementEntry[], value: string, unit: string) =>
  contentItem("CONTAINS", "NUM", concept, [
    [
      "0040a300",
      "SQ",
      [
        [
          ["0040a30a", "DS", value],
          ["004008ea", "SQ", [code(unit, "UCUM", unit)]],
        ],
      ],
    ],
  ]);

/** An SR file whose root container has the given concept, children and extra header elements. */
export function srFile(options: {
  sopClassUID: string;
  concept: ElementEntry[];
  children: ElementEntry[][];
  header?: ElementEntry[];
  transferSyntax?: string;
}): Uint8Array {
  const { sopClassUID, concept, children, header = [], transferSyntax = EXPLICIT_LE } = options;
  const elements: ElementEntry[] = [
    ["00080016", "UI", sopClassUID],
    ["00080018", "UI", "1.2.3.4.5.6.7"],
    ...header,
    ["0040a040", "CS", "CONTAINER"],
    ["0040a043", "SQ", [concept]],
    ["0040a050", "CS", "SEPARATE"],
    ["0040a491", "CS", "COMPLETE"],
    ["0040a493", "CS", "VERIFIED"],
    ["0040a730", "SQ", children],
  ];
  elements.sort((a, b) => a[0].localeCompare(b[0]));
  return writeDicom(elements, transferSyntax);
}
