// The unit a modality value is quoted in.

/** What the metadata says of the unit of the modality transform's output. */
export interface ModalityUnitAttributes {
  modality?: string;
  rescaleType?: string;
  modalityLUTType?: string;
}

/**
 * The unit of the modality values (DICOM PS3.3, section C.11.1.1.2): the
 * Modality LUT Type where a table is used, else the Rescale Type; "US" means
 * unspecified. A CT image's rescaled values are Hounsfield units (DICOM PS3.3,
 * section C.8.2.1.1.2) when the file names no other unit.
 */
export function modalityUnit(attributes: ModalityUnitAttributes, usesTable: boolean): string | undefined {
  const named = (usesTable ? attributes.modalityLUTType : attributes.rescaleType)?.trim();
  if (named && named.toUpperCase() !== "US") return named;
  if (!usesTable && attributes.modality?.trim().toUpperCase() === "CT") return "HU";
  return undefined;
}
