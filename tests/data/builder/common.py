"""Helpers every part of the test-data builder uses: running the DICOM tools,
deterministic UIDs, JSON output and replacing an output folder in one step."""

import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import uuid

# The Debian packages whose programs or data the builder uses, with the
# versions recorded in the manifests (and in the stamp: a new tool version
# rebuilds the data).
PACKAGES = ("dcmtk", "libgdcm-tools", "python3-pydicom", "python3-numpy", "libopenjp2-7", "libcharls2",
            "openjph-tools", "libjxl-tools", "ffmpeg")


class ToolFailed(Exception):
    """A DICOM tool exited with an error; the message names it and quotes its last lines."""


def run(argv, cwd=None):
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        said = (done.stderr or done.stdout).decode("utf-8", "replace").strip().splitlines()[-3:]
        raise ToolFailed("%s exited with %d: %s" % (os.path.basename(argv[0]), done.returncode, " / ".join(said)))
    return done.stdout.decode("utf-8", "replace")


def package_versions():
    versions = {}
    for name in PACKAGES:
        done = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        versions[name] = done.stdout.decode().strip() if done.returncode == 0 else None
    return versions


def uid(key):
    """A UID under the 2.25 root derived from `key`, the same on every run."""
    return "2.25.%d" % uuid.uuid5(uuid.NAMESPACE_URL, "zel-testdata:" + key).int


def sha256_hex(data):
    return hashlib.sha256(data).hexdigest()


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def scratch_dir(parent, name):
    """An empty folder `.NAME.building` beside the final one."""
    path = os.path.join(parent, "." + name + ".building")
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def publish(built, parent, name):
    """Moves a finished folder to PARENT/NAME, replacing what was there."""
    final = os.path.join(parent, name)
    old = os.path.join(parent, "." + name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if os.path.lexists(final):
        os.rename(final, old)
    os.rename(built, final)
    shutil.rmtree(old, ignore_errors=True)


def parallel_map(fn, items):
    """fn over items on as many threads as there are cores (the work is in child processes), results in order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        return list(pool.map(fn, items))
