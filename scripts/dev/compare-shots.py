#!/usr/bin/python3
"""Compares two folders of PNGs made by scripts/dev/screens.sh, picture by picture.

    scripts/dev/compare-shots.py BEFORE_DIR AFTER_DIR [TOLERANCE]

Prints, for every picture that differs, how many pixels differ and by how much at most (per
channel); exits 1 when a picture is missing or differs by more than TOLERANCE (default 1).
Needs Debian's python3-pil and python3-numpy."""
import os
import sys

import numpy
from PIL import Image

before, after = sys.argv[1], sys.argv[2]
tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 1
worst = 0
failed = False
names = sorted(n for n in os.listdir(before) if n.endswith(".png"))
for name in names:
    other = os.path.join(after, name)
    if not os.path.exists(other):
        print(f"{name}: missing in {after}")
        failed = True
        continue
    a = numpy.asarray(Image.open(os.path.join(before, name)).convert("RGBA"), dtype=numpy.int16)
    b = numpy.asarray(Image.open(other).convert("RGBA"), dtype=numpy.int16)
    if a.shape != b.shape:
        print(f"{name}: size {a.shape} against {b.shape}")
        failed = True
        continue
    d = numpy.abs(a - b).max(axis=2)
    most = int(d.max())
    worst = max(worst, most)
    if most:
        print(f"{name}: {int((d > 0).sum())} pixels differ, by at most {most}")
    if most > tolerance:
        failed = True
print(f"{len(names)} pictures, largest difference {worst}")
sys.exit(1 if failed else 0)
