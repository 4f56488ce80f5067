#!/usr/bin/python3
"""Builds celes' deep layers: the stars to magnitude 10.5 and the whole OpenNGC catalogue.

Reads the catalogue celes.dat already in the output folder (so that nothing it holds is held
twice) and writes, into the same folder:
  celesdeepstars.dat  every star of Stellarium's catalogue levels 0 to 3 (Hipparcos and Tycho-2,
                      to magnitude 10.5) that celes.dat does not hold, in sky zones
  celesngc.dat        every OpenNGC object (NGC, IC and the addendum) that celes.dat does not hold
and appends their section to README.md (sources, licences, epoch, counts).

Positions stay J2000 (equinox and epoch 2000.0, the epoch both files record): the program carries
them to the chart's instant. Reruns on the same source packages give byte-identical files.

celesdeepstars.dat, little-endian:
  header      "CELESDSK", u32 version (1), u32 offset of the records, f64 epoch (Julian years),
              u32 bands, u32 cells, u32 numbered stars, u32 plain stars, u32 numbered record size
              (17), u32 plain record size (11), u32 constellations, u32 0
  names       constellations x 4 bytes: IAU abbreviations, zero padded
  bands       bands x u32: first cell of each declination band (bands of 180/bands degrees from
              the south pole; a band's cells split its 360 degrees of right ascension evenly)
  cells       (cells + 1) x (u32 first numbered star, u32 first plain star); the extra entry ends
              the last cell
  numbered    records of stars with a HIP or HD number, cell by cell, brightest first
  plain       records of stars without a number, the same way
  A record: u16 right ascension and u16 declination within the cell (units of 1/65536 of its
  width and height, centre of the unit), i16 proper motion in right ascension times cos(dec) and
  i16 in declination (mas/yr), u8 magnitude ((V + 2) * 20), u8 B-V ((B-V + 0.5) * 50), u8
  constellation index; a numbered record then has u24 HIP and u24 HD (0 where none).

celesngc.dat, little-endian:
  header      "CELESNGC", u32 version (1), u32 offset of the records, f64 epoch, u32 objects,
              u32 record size (32), u32 constellations, u32 0
  names       constellations x 4 bytes, as above
  records     sorted by declination (south first): u32 right ascension and i32 declination
              (1e-7 degree), u8 OpenNGC type, u8 constellation index, i16 magnitude (0.01; -32768
              when unknown), u16 major and u16 minor axis (0.1 arcmin; 0 when unknown), u16
              position angle (degrees east of north; 65535 when unknown), 14 bytes designation
              (ASCII, zero padded: "NGC 891", "IC 1396")
"""

import argparse
import math
import os
import re
import sqlite3
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_skydata as bs  # noqa: E402
import skyformats as sf  # noqa: E402

STARS = os.path.join(bs.STEL, "stars/default")
STAR_FILES = ["stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat", "stars_3_1v0_4.cat"]
STAR_MAGIC = 0x835F040A
BAND_DEG = 3.0
NUMBERED_SIZE = 17
PLAIN_SIZE = 11
NGC_SIZE = 32
EPOCH = 2000.0
NO_MAG = -32768

# OpenNGC's type numbers as kstars-data stores them, with the English kind for the counts.
NGC_KINDS = {0: "star", 3: "open cluster", 4: "globular cluster", 5: "nebula",
             6: "planetary nebula", 7: "supernova remnant", 8: "galaxy", 13: "asterism",
             14: "dark nebula", 17: "double star", 255: "other or nonexistent"}
README_HEADING = "## Deep layers"


# ---------------------------------------------------------------------------------------------
# Stellarium's zone grid: the triangles of an icosahedron, each subdivided `level` times into
# four, numbered depth first. A star's position is the zone's centre plus integer multiples of
# two axes in the zone's tangent plane, scaled so the largest offset of any zone of the level
# fills the record's integer range.

_G = 0.5 * (1.0 + math.sqrt(5.0))
_B = 1.0 / math.sqrt(1.0 + _G * _G)
_A = _B * _G
CORNERS = [(_A, -_B, 0.0), (_A, _B, 0.0), (-_A, _B, 0.0), (-_A, -_B, 0.0),
           (0.0, _A, -_B), (0.0, _A, _B), (0.0, -_A, _B), (0.0, -_A, -_B),
           (-_B, 0.0, _A), (_B, 0.0, _A), (_B, 0.0, -_A), (-_B, 0.0, -_A)]
TRIANGLES = [(1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3),
             (6, 8, 3), (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11),
             (5, 4, 2), (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5)]


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _norm(a):
    n = math.sqrt(_dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


def _scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def zone_triangles(level):
    """The corners of every zone of a level, in zone order."""
    out = []

    def visit(lev, c0, c1, c2):
        if lev == level:
            out.append((c0, c1, c2))
            return
        e0, e1, e2 = _norm(_add(c1, c2)), _norm(_add(c2, c0)), _norm(_add(c0, c1))
        visit(lev + 1, c0, e2, e1)
        visit(lev + 1, e2, c1, e0)
        visit(lev + 1, e1, e0, c2)
        visit(lev + 1, e0, e1, e2)

    for t in TRIANGLES:
        visit(0, CORNERS[t[0]], CORNERS[t[1]], CORNERS[t[2]])
    return out


def zone_frames(level, max_pos):
    """(centre, axis0, axis1) per zone, the axes scaled to one integer step."""
    frames = []
    scale = 0.0
    for c0, c1, c2 in zone_triangles(level):
        centre = _norm(_add(_add(c0, c1), c2))
        a0 = _norm(_cross((0.0, 0.0, 1.0), centre))
        a1 = _cross(centre, a0)
        for c in (c0, c1, c2):
            mu0, mu1 = _dot(_sub(c, centre), a0), _dot(_sub(c, centre), a1)
            f = 1.0 / math.sqrt(1.0 - mu0 * mu0 - mu1 * mu1)
            scale = max(scale, abs(mu0) * f, abs(mu1) * f)
        frames.append((centre, a0, a1))
    step = scale / max_pos
    return [(c, _scale(a0, step), _scale(a1, step)) for c, a0, a1 in frames], [
        (_norm(a0), _norm(a1)) for _, a0, a1 in frames]


def _signed(v, bits):
    return v - (1 << bits) if v & (1 << (bits - 1)) else v


def read_star_file(path):
    """Yields dicts: ra, dec (J2000 radians), pm_ra (times cos dec), pm_dec (mas/yr), mag, bv,
    hip (0 when none)."""
    with open(path, "rb") as f:
        b = f.read()
    magic, typ, _, _, level, mag_min, mag_range, mag_steps = struct.unpack_from("<Ii6i", b, 0)
    if magic != STAR_MAGIC or typ not in (0, 1):
        raise ValueError(f"{path}: not a Stellarium star file of type 0 or 1")
    nzones = 20 * 4 ** level
    sizes = struct.unpack_from(f"<{nzones}I", b, 32)
    size = 28 if typ == 0 else 10
    max_pos = 0x7FFFFFFF if typ == 0 else (1 << 19) - 1
    if 32 + 4 * nzones + size * sum(sizes) != len(b):
        raise ValueError(f"{path}: zone sizes do not add up to the file's length")
    frames, units = zone_frames(level, max_pos)
    p = 32 + 4 * nzones
    for z, n in enumerate(sizes):
        centre, a0, a1 = frames[z]
        u0, u1 = units[z]
        for _ in range(n):
            if typ == 0:
                hc, x0, x1, bvi, mi, _sp, dx0, dx1, _plx = struct.unpack_from("<IiiBBHiii", b, p)
                hip = hc & 0xFFFFFF
            else:
                v = int.from_bytes(b[p:p + 10], "little")
                x0 = _signed(v & 0xFFFFF, 20)
                x1 = _signed((v >> 20) & 0xFFFFF, 20)
                dx0 = _signed((v >> 40) & 0x3FFF, 14)
                dx1 = _signed((v >> 54) & 0x3FFF, 14)
                bvi = (v >> 68) & 0x7F
                mi = (v >> 75) & 0x1F
                hip = 0
            p += size
            pos = _norm(_add(_add(centre, _scale(a0, x0)), _scale(a1, x1)))
            ra, dec = bs.angles(pos)
            # The motion is along the zone's unit axes in 0.1 mas/yr; turn it to east and north.
            east = (-math.sin(ra), math.cos(ra), 0.0)
            north = (-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec))
            mv = _add(_scale(u0, dx0 / 10.0), _scale(u1, dx1 / 10.0))
            yield {"ra": ra, "dec": dec, "pm_ra": _dot(mv, east), "pm_dec": _dot(mv, north),
                   "mag": (mag_min + mi * mag_range / mag_steps) / 1000.0,
                   "bv": bvi * 4.0 / 127.0 - 0.5, "hip": hip}


def read_hip_to_hd(path):
    out = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            cols = line.rstrip("\n").split("\t")
            if not cols[0].strip() or len(cols) < 4 or not cols[3].strip():
                continue
            hip, comp, hd = int(cols[0]), cols[1].strip(), int(cols[3])
            # The row without a component letter is the primary star's.
            if hip not in out or not comp:
                out[hip] = hd
    return out


# ---------------------------------------------------------------------------------------------
# celes.dat: what it already holds


def read_celes(folder, celes_epoch):
    with open(os.path.join(folder, "celes.dat"), "rb") as f:
        _, _, records = sf.unpack_catalogue(f.read())
    back = bs.precession_matrix(celes_epoch)  # J2000 -> epoch; its transpose goes back
    stars, objects = [], set()
    for r in records:
        if r.type == sf.TYPE_STAR:
            v = bs.unit(r.ra, r.dec)
            j2000 = tuple(sum(back[k][i] * v[k] for k in range(3)) for i in range(3))
            stars.append((r.number, bs.angles(j2000), r.magnitude))
        elif r.type != sf.TYPE_LABEL:
            objects.add(r.designation[3:].split(b"\0")[0].decode("ascii").strip())
    return stars, objects


def celes_designation(name):
    """OpenNGC's name in celes.dat's short form: "NGC 7000" -> "N7000", "IC 434" -> "IC434",
    "M 42" -> "M42"."""
    m = re.match(r"^(NGC|IC|M) (\d+)([A-Z]?)$", name)
    if not m:
        return None
    return {"NGC": "N", "IC": "IC", "M": "M"}[m.group(1)] + m.group(2) + m.group(3)


class SkyIndex:
    """Points bucketed by one-degree cells, for matching by position."""

    def __init__(self, points):
        self.cells = {}
        for i, (ra, dec) in enumerate(points):
            self.cells.setdefault(self._key(ra, dec), []).append(i)
        self.points = points

    @staticmethod
    def _key(ra, dec):
        return (int(math.degrees(ra)) % 360, int(math.floor(math.degrees(dec))))

    def near(self, ra, dec, radius):
        kr, kd = self._key(ra, dec)
        out = []
        ras = range(360) if abs(kd) >= 80 else [(kr + d) % 360 for d in (-1, 0, 1)]
        for dd in (-1, 0, 1):
            for r in ras:
                for i in self.cells.get((r, kd + dd), []):
                    if bs.separation(self.points[i], (ra, dec)) <= radius:
                        out.append(i)
        return sorted(set(out))


# ---------------------------------------------------------------------------------------------
# Writers


def band_layout():
    bands = int(round(180.0 / BAND_DEG))
    first = []
    n = 0
    for b in range(bands):
        centre = math.radians(-90.0 + (b + 0.5) * BAND_DEG)
        first.append(n)
        n += max(1, int(round(360.0 * math.cos(centre) / BAND_DEG)))
    return first, n


def cell_of(ra, dec, first, ncells):
    bands = len(first)
    b = min(bands - 1, max(0, int(math.floor((math.degrees(dec) + 90.0) / BAND_DEG))))
    count = (first[b + 1] if b + 1 < bands else ncells) - first[b]
    width = 360.0 / count
    c = min(count - 1, max(0, int(math.floor(math.degrees(ra) / width))))
    south = -90.0 + b * BAND_DEG
    return first[b] + c, c * width, width, south


def offset16(value, start, width):
    return min(65535, max(0, int(math.floor((value - start) / width * 65536.0))))


def clamp16(v):
    return min(32767, max(-32767, int(round(v))))


def names_table(abbrs):
    return b"".join(a.encode("ascii").ljust(4, b"\0") for a in abbrs)


def build_stars(celes_stars, finder, abbrs, stats):
    hip_hd = read_hip_to_hd(os.path.join(STARS, "cross-id.dat"))
    # The catalogue files' own motions disagree with Hipparcos' (they are known to be wrong for
    # fast stars): a Hipparcos star takes its motion from hip_pm.dat, the others keep the file's.
    hip_pm = bs.read_hip_pm(os.path.join(STARS, "hip_pm.dat"))
    n_pm = 0
    by_hr, _ = bs.read_cross_id(os.path.join(STARS, "cross-id.dat"))
    celes_hips = {by_hr[hr] for hr, _, _ in celes_stars if hr and hr in by_hr}
    index = SkyIndex([p for _, p, _ in celes_stars])
    first, ncells = band_layout()
    cells = [([], []) for _ in range(ncells)]
    abbr_index = {a: i for i, a in enumerate(abbrs)}
    per_mag = {}
    counted = {"by HIP": 0, "by position and magnitude": 0}
    check = []  # (hip, ra, dec) of celes.dat stars, for the decoding check
    celes_by_hip = {by_hr[hr]: p for hr, p, _ in celes_stars if hr and hr in by_hr}
    n_hip = n_hd = 0
    for fn in STAR_FILES:
        for s in read_star_file(os.path.join(STARS, fn)):
            if s["hip"] and s["hip"] in celes_hips:
                counted["by HIP"] += 1
                if s["hip"] in hip_pm:
                    s["pm_ra"], s["pm_dec"] = hip_pm[s["hip"]]
                    check.append((s, celes_by_hip[s["hip"]]))
                continue
            if s["mag"] < 8.0:
                near = [i for i in index.near(s["ra"], s["dec"], math.radians(60.0 / 3600.0))
                        if abs(celes_stars[i][2] - s["mag"]) < 0.6]
                if near:
                    counted["by position and magnitude"] += 1
                    continue
            if s["hip"] in hip_pm:
                s["pm_ra"], s["pm_dec"] = hip_pm[s["hip"]]
                n_pm += 1
            cell, west, width, south = cell_of(s["ra"], s["dec"], first, ncells)
            hd = hip_hd.get(s["hip"], 0) if s["hip"] else 0
            abbr = finder.find(s["ra"], s["dec"]) or abbrs[0]
            rec = struct.pack("<HHhhBBB", offset16(math.degrees(s["ra"]), west, width),
                              offset16(math.degrees(s["dec"]), south, BAND_DEG),
                              clamp16(s["pm_ra"]), clamp16(s["pm_dec"]),
                              min(255, max(0, int(round((s["mag"] + 2.0) * 20.0)))),
                              min(255, max(0, int(round((s["bv"] + 0.5) * 50.0)))),
                              abbr_index[abbr])
            key = (rec[8], rec[0:4])
            if s["hip"] or hd:
                rec += struct.pack("<I", s["hip"])[:3] + struct.pack("<I", hd)[:3]
                cells[cell][0].append((key, rec))
                n_hip += bool(s["hip"])
                n_hd += bool(hd)
            else:
                cells[cell][1].append((key, rec))
            m = min(10, max(0, int(math.floor(s["mag"]))))
            per_mag[m] = per_mag.get(m, 0) + 1
    numbered = bytearray()
    plain = bytearray()
    table = bytearray()
    nn = npl = 0
    for num, pl in cells:
        table += struct.pack("<II", nn, npl)
        for _, rec in sorted(num):
            numbered += rec
        for _, rec in sorted(pl):
            plain += rec
        nn += len(num)
        npl += len(pl)
    table += struct.pack("<II", nn, npl)
    names = names_table(abbrs)
    head_size = 56 + len(names) + 4 * len(first) + len(table)
    header = b"CELESDSK" + struct.pack("<IIdIIIIIIII", 1, head_size, EPOCH, len(first), ncells,
                                       nn, npl, NUMBERED_SIZE, PLAIN_SIZE, len(abbrs), 0)
    data = header + names + struct.pack(f"<{len(first)}I", *first) + bytes(table) + \
        bytes(numbered) + bytes(plain)
    stats["stars"] = nn + npl
    stats["stars with a HIP number"] = n_hip
    stats["stars with an HD number"] = n_hd
    stats["stars without a number"] = npl
    stats["stars with the Hipparcos proper motion of hip_pm.dat"] = n_pm
    stats["stars left out as already in celes.dat"] = counted
    stats["stars per magnitude (V from n to n+1)"] = {f"{k:2d}": v for k, v in
                                                      sorted(per_mag.items())}
    stats["zones"] = f"{len(first)} declination bands of {BAND_DEG:g} degrees, {ncells} cells"
    return data, check


def build_ngc(celes_objects, finder, abbrs, stats):
    db = sqlite3.connect(f"file:{os.path.join(bs.KSTARS, 'OpenNGC.kscat')}?mode=ro", uri=True)
    rows = db.execute("SELECT name, type, ra, dec, magnitude, major_axis, minor_axis, "
                      "position_angle FROM cat ORDER BY name").fetchall()
    db.close()
    abbr_index = {a: i for i, a in enumerate(abbrs)}
    out = []
    kinds = {}
    per_mag = {}
    skipped = 0
    for name, typ, ra, dec, mag, major, minor, pa in rows:
        short = celes_designation(name)
        if name.startswith("M ") or (short and short in celes_objects):
            skipped += 1
            continue
        if len(name) > 14:
            raise ValueError(f"{name}: designation longer than 14 bytes")
        rra, rdec = math.radians(ra), math.radians(dec)
        abbr = finder.find(rra, rdec) or abbrs[0]
        rec = struct.pack("<IiBBhHHH14s", int(round(ra * 1e7)) % 3600000000,
                          int(round(dec * 1e7)), typ & 0xFF, abbr_index[abbr],
                          NO_MAG if mag is None else int(round(mag * 100)),
                          0 if not major else min(65535, int(round(major * 10))),
                          0 if not minor else min(65535, int(round(minor * 10))),
                          65535 if pa is None else int(round(pa)) % 360,
                          name.encode("ascii"))
        out.append(((int(round(dec * 1e7)), name), rec))
        kinds[NGC_KINDS.get(typ, f"type {typ}")] = kinds.get(NGC_KINDS.get(typ, f"type {typ}"),
                                                             0) + 1
        mk = "none" if mag is None else ("<10" if mag < 10 else (">=16" if mag >= 16
                                                                  else f"{int(mag):2d}"))
        per_mag[mk] = per_mag.get(mk, 0) + 1
    out.sort(key=lambda t: t[0])
    names = names_table(abbrs)
    head = b"CELESNGC" + struct.pack("<IIdIIII", 1, 40 + len(names), EPOCH, len(out), NGC_SIZE,
                                     len(abbrs), 0)
    stats["objects"] = len(out)
    stats["objects left out as already in celes.dat"] = skipped
    stats["objects by type"] = kinds
    stats["objects per magnitude"] = per_mag
    return head + names + b"".join(r for _, r in out)


def check_decoding(check, celes_epoch, stats):
    """The decoded Hipparcos stars against celes.dat's stars of the same HIP number (celes.dat's
    positions taken back to J2000, proper motion removed)."""
    seps = []
    for s, (ra, dec) in check:
        # celes.dat moved its stars by their motion to its epoch; undo it along east and north.
        years = celes_epoch - EPOCH
        k = math.radians(years / 3600.0 / 1000.0)
        dra = -k * s["pm_ra"] / max(1e-9, math.cos(dec))
        ddec = -k * s["pm_dec"]
        seps.append(math.degrees(bs.separation((s["ra"], s["dec"]), (ra + dra, dec + ddec))) * 3600)
    seps.sort()
    if not seps:
        raise ValueError("no celes.dat star matched by HIP")
    med, p95 = seps[len(seps) // 2], seps[int(len(seps) * 0.95)]
    stats["decoding check (celes.dat stars by HIP)"] = (
        f"{len(seps)} stars, median {med:.2f}\", 95% within {p95:.2f}\"")
    # celes.dat's stars come from the Bright Star Catalogue, whose positions are rounded to
    # 0.1 s of right ascension and 1" of declination and carry the older reductions' errors of
    # an arc second or so: a wrong decoding shows as errors of arc minutes.
    if med > 1.5 or p95 > 5.0:
        raise ValueError(f"decoded positions disagree with celes.dat: median {med}\", 95% {p95}\"")


def readme_section(star_stats, ngc_stats, versions):
    lines = [README_HEADING, "",
             "Generated by `tools/skydata/build_deepsky.py` (run by `build_all.sh` after the "
             "catalogue). Both files keep **J2000** positions (equinox and epoch 2000.0, written "
             "in their headers); the program carries them to the chart's instant. Their byte "
             "layouts are told at the top of the builder.", "",
             "| File | Contents | Source | Licence |", "|---|---|---|---|",
             "| celesdeepstars.dat | every star of Stellarium's catalogue levels 0 to 3 "
             "(Hipparcos and Tycho-2, to V 10.5) not in celes.dat: position, proper motion, V, "
             "B-V, constellation, HIP where the source has one, HD from `cross-id.dat`; in "
             "declination bands cut into cells, brightest first in each cell | stellarium-data "
             f"({versions['stellarium-data']}), `stars/default` | GPL-2+ (data: ESA Hipparcos "
             "and Tycho-2 catalogues) |",
             "| celesngc.dat | every OpenNGC object not in celes.dat (NGC, IC and the addendum; "
             "celes.dat's Messier and bright NGC/IC objects are left out): OpenNGC type, "
             "designation, magnitude (where known), axes, position angle, constellation; sorted "
             f"by declination | kstars-data ({versions['kstars-data']}), `OpenNGC.kscat` "
             "(OpenNGC by Mattia Verga) | CC BY-SA 4.0 |", "",
             "Constellations are from the IAU boundaries in kstars-data's `cbounds.dat`.", "",
             "### Counts: celesdeepstars.dat", "", bs.format_stats(star_stats), "",
             "### Counts: celesngc.dat", "", bs.format_stats(ngc_stats), ""]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "../../data"))
    ap.add_argument("--celes-epoch", type=float, default=None,
                    help="epoch of celes.dat's positions (default: read from README.md)")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    readme_path = os.path.join(out, "README.md")
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    readme = readme.split("\n" + README_HEADING + "\n")[0].rstrip("\n") + "\n"
    epoch = args.celes_epoch
    if epoch is None:
        m = re.search(r"^- epoch: ([0-9.]+)$", readme, re.M)
        if not m:
            raise ValueError(f"{readme_path}: no epoch line; give --celes-epoch")
        epoch = float(m.group(1))

    full_to_abbr = {}
    with open(os.path.join(bs.STEL, "skycultures/western/constellation_names.eng.fab"),
              encoding="utf-8") as f:
        for line in f:
            m = re.match(r'(\w+)\s+"([^"]+)"', line)
            if m:
                full_to_abbr[m.group(2)] = m.group(1)
    full_to_abbr.setdefault("Bootes", full_to_abbr.get("Boötes", "Boo"))
    polys = bs.read_kstars_bounds(os.path.join(bs.KSTARS, "cbounds.dat"), full_to_abbr)
    finder = bs.ConstellationFinder(polys)
    abbrs = sorted({a for a, _ in polys})

    celes_stars, celes_objects = read_celes(out, epoch)
    star_stats, ngc_stats = {"epoch": EPOCH}, {"epoch": EPOCH}
    stars, check = build_stars(celes_stars, finder, abbrs, star_stats)
    check_decoding(check, epoch, star_stats)
    ngc = build_ngc(celes_objects, finder, abbrs, ngc_stats)
    bs.write_file(os.path.join(out, "celesdeepstars.dat"), stars)
    bs.write_file(os.path.join(out, "celesngc.dat"), ngc)
    versions = {p: bs.package_version(p) for p in ("stellarium-data", "kstars-data")}
    text = readme_section(star_stats, ngc_stats, versions)
    with open(readme_path, "w", encoding="utf-8") as f:
        f.write(readme + "\n" + text)
    print(bs.format_stats(star_stats))
    print(bs.format_stats(ngc_stats))


if __name__ == "__main__":
    main()
