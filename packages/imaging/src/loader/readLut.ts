import type { DataSet } from "dicom-parser";
import type { LUT } from "../types";
import { TAG } from "../tags";

/**
 * Reads one LUT item of a Modality LUT Sequence (PS3.3 C.11.1) or VOI LUT
 * Sequence (C.11.2): LUT Descriptor (0028,3002) = entries (0 meaning 65536),
 * first value mapped (signed when the pixel data is signed), bits per entry;
 * LUT Data (0028,3006) as 16-bit words, or one byte per entry when 8-bit data
 * was stored packed.
 */
export function readLut(item: DataSet, pixelRepresentation: number): LUT | undefined {
  const descriptor = item.elements[TAG.lutDescriptor];
  const data = item.elements[TAG.lutData];
  if (!descriptor || !data || descriptor.length < 6) return undefined;
  const numEntries = item.uint16(TAG.lutDescriptor, 0) || 65536;
  const firstValueMapped = (pixelRepresentation === 1 ? item.int16(TAG.lutDescriptor, 1) : item.uint16(TAG.lutDescriptor, 1)) ?? 0;
  const numBitsPerEntry = item.uint16(TAG.lutDescriptor, 2) ?? 16;
  const lut: number[] = new Array(numEntries);
  if (numBitsPerEntry <= 8 && data.length === numEntries) {
    for (let i = 0; i < numEntries; i++) lut[i] = item.byteArray[data.dataOffset + i];
  } else {
    const available = Math.floor(data.length / 2);
    if (available < numEntries) return undefined;
    for (let i = 0; i < numEntries; i++) lut[i] = item.uint16(TAG.lutData, i) ?? 0;
  }
  return { firstValueMapped, numBitsPerEntry, lut, explanation: item.string(TAG.lutExplanation) };
}

export function firstLutOfSequence(dataSet: DataSet, tag: string, pixelRepresentation: number): LUT | undefined {
  const item = dataSet.elements[tag]?.items?.[0]?.dataSet;
  return item ? readLut(item, pixelRepresentation) : undefined;
}
