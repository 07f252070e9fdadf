#!/usr/bin/python3
# make-tag-dictionary.py OUT.ts
#
# Writes the data dictionary the tag browser names attributes with: every
# attribute of DICOM PS3.6 (tag, VR, name, and whether it is retired) as
# Debian's python3-pydicom carries it, one line each, and the repeating
# groups ("60xx3000") as masks. Run again when that package's dictionary
# changes; the output is committed.
import sys

import pydicom
from pydicom.datadict import DicomDictionary, RepeatersDictionary


def line(tag, vr, name, retired):
    return "%s %s %s%s" % (tag, vr.replace(" or ", "/"), name, " (retired)" if retired else "")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-tag-dictionary.py OUT.ts")
    exact = [line("%08X" % tag, vr, name, retired) for tag, (vr, _vm, name, retired, _kw) in sorted(DicomDictionary.items()) if name]
    masks = [line(mask.upper(), vr, name, retired) for mask, (vr, _vm, name, retired, _kw) in sorted(RepeatersDictionary.items()) if name]
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("// The data dictionary of DICOM PS3.6: \"GGGGEEEE VR Name\" per line, repeating\n")
        out.write("// groups with x for the digits that vary. Made by build-tools/make-tag-dictionary.py\n")
        out.write("// from python3-pydicom %s; do not edit.\n" % pydicom.__version__)
        out.write("export const EXACT_TAGS = %s;\n" % to_js("\n".join(exact)))
        out.write("export const MASKED_TAGS = %s;\n" % to_js("\n".join(masks)))


def to_js(text):
    return "`" + text.replace("\\", "\\\\").replace("`", "\\`").replace("${", "\\${") + "`"


if __name__ == "__main__":
    main()
