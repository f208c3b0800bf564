"""What the Python end-to-end tests share: where the built program is, and a program folder laid
out as the build lays it out."""
import os
import shutil

BINARY_DIR = os.environ.get("QUARRION_BINARY_DIR", "build")
PROGRAM_DIR = os.environ.get("QUARRION_PROGRAM_DIR", os.path.join(BINARY_DIR, "program"))


def make_program_folder(root, portable=False):
    """root/program with the program and its images; `portable` adds the marker that keeps the
    program's data beside it."""
    folder = os.path.join(root, "program")
    os.makedirs(folder)
    shutil.copy2(os.path.join(PROGRAM_DIR, "quarrion"), folder)
    images = os.path.join(PROGRAM_DIR, "images")
    if os.path.isdir(images):
        shutil.copytree(images, os.path.join(folder, "images"))
    if portable:
        open(os.path.join(folder, "portable"), "w").close()
    return folder
