#!/usr/bin/env python3
"""Plate-solves charts drawn by `celes render` with astrometry.net and checks the fields of view and
the eyepiece's turns against the solver's answer:

- the pixel scale the solver finds times the radius in pixels of a drawn eyepiece circle gives the
  eyepiece's true field within 1%;
- a mirrored chart solves to the same centre with the opposite parity;
- a chart turned 180 degrees solves to the same centre with its rotation changed by 180 degrees.

Usage: fields_plate_solve.py CELES_BINARY. Exits 77 (skipped) when solve-field or its index files
are not installed. Each solve takes seconds to a minute on two cores, so there are three.
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77

# A zoom chart 18 degrees wide toward Orion and Taurus, drawn white on black without deep-sky marks.
CHART = ["--mode", "zoom", "--azimuth", "180", "--altitude", "50", "--zoom", "100", "--size", "1000x1000",
         "--local", "2024-01-15 21:00", "--colour", "bw", "--no-messier"]
SIZE = 1000
# A 40 mm eyepiece of 68 degrees on a 400 mm telescope: 6.8 degrees of true field.
EYEPIECE = ["--eyepiece", "40/68", "--scope", "400"]
TRUE_FIELD = 68.0 * 40.0 / 400.0


def render(celes, folder, name, extra):
    path = os.path.join(folder, name + ".png")
    subprocess.run([celes, "render", *CHART, *extra, "-o", path], check=True)
    return path


def solve(folder, png):
    out = os.path.join(folder, os.path.splitext(os.path.basename(png))[0])
    os.makedirs(out, exist_ok=True)
    run = subprocess.run(
        ["solve-field", "--overwrite", "--no-plots", "--no-remove-lines", "--downsample", "1",
         "--scale-units", "degwidth", "--scale-low", "10", "--scale-high", "30", "--cpulimit", "600",
         "-D", out, png],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    text = run.stdout
    centre = re.search(r"Field center: \(RA,Dec\) = \(([-\d.]+), ([-\d.]+)\) deg", text)
    scale = re.search(r"pixel scale ([\d.]+) arcsec/pix", text)
    rotation = re.search(r"Field rotation angle: up is ([-\d.]+) degrees E of N", text)
    parity = re.search(r"Field parity: (\w+)", text)
    if not (centre and scale and rotation and parity):
        raise AssertionError(png + " did not solve:\n" + text[-3000:])
    return {
        "ra": float(centre.group(1)), "dec": float(centre.group(2)), "scale": float(scale.group(1)),
        "rotation": float(rotation.group(1)), "parity": parity.group(1),
    }


def pixels(png):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG (as celes writes them)."""
    with open(png, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(png + " is not a PNG")
    pos, idat, width, height, colour = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise AssertionError(png + ": not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 4:
            line = bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        out += line
    return width, height, bytes(out)


def circle_radius(base_png, field_png):
    """The radius in pixels of the circle drawn on one chart and not the other, about the middle of
    the sky square: the most common distance of the changed pixels (the label adds a few others)."""
    w, h, a = pixels(base_png)
    _, _, b = pixels(field_png)
    distances = []
    cx, cy = w // 2, min(w, h) // 2
    for y in range(h):
        row = y * w * 3
        for x in range(w):
            i = row + 3 * x
            if a[i:i + 3] != b[i:i + 3]:
                distances.append(math.hypot(x - cx, y - cy))
    if len(distances) < 100:
        raise AssertionError("no circle drawn (%d changed pixels)" % len(distances))
    bins = {}
    for d in distances:
        bins[int(round(d))] = bins.get(int(round(d)), 0) + 1
    peak = max(bins, key=bins.get)
    near = [d for d in distances if abs(d - peak) <= 2.5]
    return sum(near) / len(near)


def angle_between(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)


def centre_distance(s, t):
    ra1, dec1, ra2, dec2 = map(math.radians, (s["ra"], s["dec"], t["ra"], t["dec"]))
    c = math.sin(dec1) * math.sin(dec2) + math.cos(dec1) * math.cos(dec2) * math.cos(ra1 - ra2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    celes = sys.argv[1]
    if not shutil.which("solve-field"):
        print("solve-field is not installed: skipped")
        return SKIP
    if not os.path.isdir("/usr/share/astrometry") or not any(
            f.startswith("index-") for f in os.listdir("/usr/share/astrometry")):
        print("no astrometry.net index files: skipped")
        return SKIP

    failures = []
    with tempfile.TemporaryDirectory(prefix="celes_fields_solve_") as folder:
        # The solves use charts without fields, so no drawn line can pass for a star.
        plain = solve(folder, render(celes, folder, "normal", []))
        mirrored = solve(folder, render(celes, folder, "mirror", ["--turn", "mirror"]))
        rotated = solve(folder, render(celes, folder, "rotate", ["--turn", "rotate"]))
        for name, s in (("normal", plain), ("mirror", mirrored), ("rotate", rotated)):
            print("%-7s centre %.4f %+.4f  scale %.3f\"/px  up %.2f E of N  parity %s" %
                  (name, s["ra"], s["dec"], s["scale"], s["rotation"], s["parity"]))

        # 1. The eyepiece's circle against the solver's scale, on the plain chart and the mirrored one.
        for name, turn, solved in (("normal", [], plain), ("mirror", ["--turn", "mirror"], mirrored)):
            radius = circle_radius(os.path.join(folder, name + ".png"),
                                   render(celes, folder, name + "-eyepiece", EYEPIECE + turn))
            field = 2.0 * radius * solved["scale"] / 3600.0
            print("%-7s eyepiece circle radius %.2f px: true field %.4f deg (drawn for %.4f)" %
                  (name, radius, field, TRUE_FIELD))
            if abs(field / TRUE_FIELD - 1.0) > 0.01:
                failures.append("%s: true field %.4f deg, not within 1%% of %.4f" % (name, field, TRUE_FIELD))

        # 2. Mirrored: the same centre, the other parity.
        if centre_distance(plain, mirrored) > 0.1:
            failures.append("mirrored centre moved %.3f deg" % centre_distance(plain, mirrored))
        if mirrored["parity"] == plain["parity"]:
            failures.append("mirrored parity stayed " + plain["parity"])

        # 3. Turned 180 degrees: the same centre and parity, the rotation changed by 180 degrees.
        if centre_distance(plain, rotated) > 0.1:
            failures.append("rotated centre moved %.3f deg" % centre_distance(plain, rotated))
        if rotated["parity"] != plain["parity"]:
            failures.append("rotated parity changed to " + rotated["parity"])
        if angle_between(rotated["rotation"], plain["rotation"] + 180.0) > 1.0:
            failures.append("rotation %.2f is not %.2f + 180" % (rotated["rotation"], plain["rotation"]))

    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
