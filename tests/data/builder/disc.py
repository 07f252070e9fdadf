"""disc/: Estudio_Demo (study/) as a study disc carries it, with a DICOMDIR
at the study folder's root made by DCMTK's dcmmkdir over the DICOM files of
IMAGENES (the text file has no place in a DICOMDIR, and ARCHIVOS_ADICIONALES
is left out as burning software leaves it out), and disc/manifest.json."""

import os
import shutil
import subprocess

from common import publish, scratch_dir, write_json


def build(out_root, versions):
    built = scratch_dir(out_root, "disc")
    root = os.path.join(built, "Estudio_Demo")
    shutil.copytree(os.path.join(out_root, "study", "Estudio_Demo"), root)
    images = sorted(name for name in os.listdir(os.path.join(root, "IMAGENES")) if name.startswith("IM"))
    # +I invents the Type 1 keys a record needs and the files lack (the report's); -Pgp is the
    # general purpose profile, which takes any transfer syntax.
    subprocess.run(["dcmmkdir", "-q", "-Pgp", "+I", "+D", "DICOMDIR"] + ["IMAGENES/" + name for name in images],
                   cwd=root, check=True)
    write_json(os.path.join(built, "manifest.json"), {
        "about": "study/Estudio_Demo with a DICOMDIR made by dcmmkdir (dcmtk %s) over IMAGENES/%s; the text file "
                 "and ARCHIVOS_ADICIONALES are not in it." % (versions.get("dcmtk"), ", ".join(images)),
        "dicomdir": "Estudio_Demo/DICOMDIR",
        "referenced": ["IMAGENES/" + name for name in images],
    })
    publish(built, out_root, "disc")
    return len(images)
