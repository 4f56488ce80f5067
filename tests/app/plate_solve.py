#!/usr/bin/python3
"""Plate-solving charts made by `celes render`: the sky a chart shows, measured against the real sky.

A zoom chart is rendered black-and-white (white stars on a black sky) with nothing but stars, then
solved by astrometry.net (Debian astrometry.net with astrometry-data-tycho2-10-19-littleendian), which
matches its star pattern against Tycho-2 and reports where the chart points in J2000. The direction
the chart should point at, the view's azimuth and altitude at its instant and place, comes from PyEphem
(Debian python3-ephem) with refraction off.

As a module:

    import plate_solve as ps
    case = ps.Case(local="1990-03-20 19:30", azimuth=280, altitude=40, zoom=180)
    result = ps.render_and_solve("/path/to/celes", case, workdir)
    result.solved.ra, result.expected.ra, result.offset_arcmin ...

From the command line (prints centre, scale, rotation and parity, and the offset from the
expected direction):

    plate_solve.py solve --celes build/celes --local "1990-03-20 19:30" --azimuth 280 --altitude 40
    plate_solve.py test --celes build/celes     # the regression cases; exit 77 when a tool is missing

Rendering takes well under a second; one solve of a 10-degree chart about a minute on two cores.
Other options of `celes render` (say --data DIR, --mirror) are passed through with --render-arg.
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import List, Optional

SKIP = 77  # the exit status ctest maps to "skipped" (SKIP_RETURN_CODE)


@dataclass
class Case:
    """One chart: the instant and place, the view, and the tolerance of its centre."""
    local: str  # local time of the place, "YYYY-MM-DD HH:MM[:SS]"
    azimuth: int  # degrees from north through east, 0..359
    altitude: int  # degrees, 4..84
    zoom: int = 180  # zoom factor x 10 (180: about 10 degrees over the chart's height)
    lon: str = "139:22"  # east longitude, D[:M]
    lat: str = "35:34"  # north latitude, D[:M]
    tz: int = 9  # local time minus UT, hours
    size: str = "1000x1000"
    render_args: List[str] = field(default_factory=list)
    tolerance_arcmin: float = 1.0
    name: str = ""


@dataclass
class Direction:
    ra: float  # degrees, J2000
    dec: float


@dataclass
class Solution:
    centre: Direction
    width_deg: float
    height_deg: float
    scale_arcsec_per_pixel: float
    rotation_deg: float  # "up is N degrees E of N"
    parity: str  # "pos" or "neg"


@dataclass
class Result:
    case: Case
    chart: str
    expected: Direction
    solved: Optional[Solution]
    log: str

    @property
    def offset_arcmin(self) -> Optional[float]:
        if not self.solved:
            return None
        return separation_deg(self.solved.centre, self.expected) * 60.0


def missing_tools() -> List[str]:
    """What this helper needs and does not find."""
    missing = []
    if not shutil.which("solve-field"):
        missing.append("solve-field (Debian astrometry.net)")
    elif not any(n.startswith("index-") for n in _index_files()):
        missing.append("astrometry.net index files (astrometry-data-tycho2-10-19-littleendian)")
    try:
        import ephem  # noqa: F401
    except ImportError:
        missing.append("PyEphem (Debian python3-ephem, for /usr/bin/python3)")
    return missing


def _index_files() -> List[str]:
    for folder in ("/usr/share/astrometry", "/usr/local/astrometry/data"):
        if os.path.isdir(folder):
            return os.listdir(folder)
    return []


def _degrees(text: str) -> float:
    """"D[:M]" with the sign on the degrees ("-5:30" is -5.5)."""
    parts = text.split(":")
    d = float(parts[0])
    m = float(parts[1]) if len(parts) > 1 else 0.0
    return -(abs(d) + m / 60.0) if text.strip().startswith("-") else d + m / 60.0


def separation_deg(a: Direction, b: Direction) -> float:
    ra1, de1, ra2, de2 = map(math.radians, (a.ra, a.dec, b.ra, b.dec))
    s = (math.sin((de2 - de1) / 2) ** 2 + math.cos(de1) * math.cos(de2) * math.sin((ra2 - ra1) / 2) ** 2)
    return math.degrees(2 * math.asin(min(1.0, math.sqrt(s))))


def expected_centre(case: Case) -> Direction:
    """The J2000 direction of the view's azimuth and altitude at its instant and place (no refraction)."""
    import ephem
    from datetime import datetime, timedelta

    fmt = "%Y-%m-%d %H:%M:%S" if case.local.count(":") == 2 else "%Y-%m-%d %H:%M"
    ut = datetime.strptime(case.local, fmt) - timedelta(hours=case.tz)
    o = ephem.Observer()
    o.lon = str(_degrees(case.lon))
    o.lat = str(_degrees(case.lat))
    o.elevation = 0
    o.pressure = 0  # refraction off: the chart draws geometric altitudes
    o.date = ephem.Date(ut)
    ra, dec = o.radec_of(str(case.azimuth), str(case.altitude))
    return Direction(math.degrees(ra), math.degrees(dec))


def render(celes: str, case: Case, path: str) -> None:
    """The chart: zoom view, white stars on the night sky, every star of the catalogue, no names,
    lines, deep-sky marks, bodies or grids."""
    cmd = [celes, "render", "--mode", "zoom", "--size", case.size, "--azimuth", str(case.azimuth),
           "--altitude", str(case.altitude), "--zoom", str(case.zoom), "--colour", "bw", "--mag", "7", "--no-messier",
           "--no-planets", "--no-sun-moon", "--local", case.local, "--lon", case.lon, "--lat", case.lat,
           "--tz", str(case.tz), *case.render_args, "-o", path]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({run.returncode}): {run.stderr.strip()}")


def chart_height_deg(case: Case) -> float:
    """The angle the chart's height spans: the zoom view draws zoom/10 times the planisphere's scale,
    whose disc (the chart's height) spans 180 degrees."""
    return 180.0 / (case.zoom / 10.0)


def solve(path: str, workdir: str, width_deg: float, cpulimit: int = 600) -> (Optional[Solution], str):
    """astrometry.net on one image; the field's width is known within a factor of 1.5 either way."""
    cmd = ["solve-field", "--overwrite", "--no-plots", "--downsample", "1", "--scale-units", "degwidth",
           "--scale-low", f"{width_deg / 1.5:.3f}", "--scale-high", f"{width_deg * 1.5:.3f}",
           "--cpulimit", str(cpulimit), "--new-fits", "none", "--corr", "none", "--rdls", "none",
           "--match", "none", "--index-xyls", "none", "--temp-axy", "-D", workdir, path]
    run = subprocess.run(cmd, capture_output=True, text=True)
    log = run.stdout + run.stderr
    m = re.search(r"Field center: \(RA,Dec\) = \(([-\d.]+), ([-\d.]+)\) deg", log)
    if not m:
        return None, log
    size = re.search(r"Field size: ([\d.]+) x ([\d.]+) (degrees|arcminutes|arcseconds)", log)
    unit = {"degrees": 1.0, "arcminutes": 1 / 60.0, "arcseconds": 1 / 3600.0}[size.group(3)] if size else 0
    rotation = re.search(r"Field rotation angle: up is ([-\d.]+) degrees E of N", log)
    parity = re.search(r"Field parity: (\w+)", log)
    scale = re.search(r"pixel scale ([\d.]+) arcsec/pix", log)
    return Solution(Direction(float(m.group(1)), float(m.group(2))),
                    float(size.group(1)) * unit if size else 0.0, float(size.group(2)) * unit if size else 0.0,
                    float(scale.group(1)) if scale else 0.0, float(rotation.group(1)) if rotation else 0.0,
                    parity.group(1) if parity else "?"), log


def render_and_solve(celes: str, case: Case, workdir: str) -> Result:
    chart = os.path.join(workdir, (case.name or "chart") + ".png")
    render(celes, case, chart)
    width, height = (int(v) for v in case.size.split("x"))
    solved, log = solve(chart, workdir, chart_height_deg(case) * width / height)
    return Result(case, chart, expected_centre(case), solved, log)


def describe(r: Result) -> str:
    e = r.expected
    lines = [f"{r.case.name or 'chart'}: {r.case.local} az {r.case.azimuth} alt {r.case.altitude} "
             f"zoom {r.case.zoom} ({r.chart})",
             f"  expected centre  RA {e.ra:.5f}  Dec {e.dec:+.5f} deg (J2000)"]
    if not r.solved:
        lines.append("  not solved")
        return "\n".join(lines)
    s = r.solved
    lines += [f"  solved centre    RA {s.centre.ra:.5f}  Dec {s.centre.dec:+.5f} deg (J2000)",
              f"  offset           {r.offset_arcmin:.2f} arcmin",
              f"  field            {s.width_deg:.3f} x {s.height_deg:.3f} deg, {s.scale_arcsec_per_pixel:.2f}\"/px",
              f"  rotation         up is {s.rotation_deg:.2f} deg E of N, parity {s.parity}"]
    return "\n".join(lines)


# Far from the catalogue's epoch (2030.0) on both sides, where drawing catalogue places as places
# of date was off by 30' (1990) and 27' (2061). M45 in the west on a spring evening in 1990;
# Cassiopeia in the north-east on a summer night in 2061. Both in Tokyo. (A 10-degree field needs
# bright stars to solve from celes.dat's stars alone: the one around Deneb gives too few sources.)
REGRESSION_CASES = [
    Case(name="m45_1990", local="1990-03-20 19:30", azimuth=274, altitude=39),
    Case(name="cassiopeia_2061", local="2061-07-28 23:30", azimuth=36, altitude=39),
]


def main(argv: List[str]) -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("command", choices=["solve", "test"])
    ap.add_argument("--celes", required=True, help="the celes binary")
    ap.add_argument("--local")
    ap.add_argument("--azimuth", type=int)
    ap.add_argument("--altitude", type=int)
    ap.add_argument("--zoom", type=int, default=180)
    ap.add_argument("--lon", default="139:22")
    ap.add_argument("--lat", default="35:34")
    ap.add_argument("--tz", type=int, default=9)
    ap.add_argument("--size", default="1000x1000")
    ap.add_argument("--render-arg", action="append", default=[], help="passed on to celes render")
    ap.add_argument("--keep", help="folder for the charts and solver files (default: a temporary one)")
    a = ap.parse_args(argv)

    missing = missing_tools()
    if missing:
        print("plate_solve: skipped, missing " + "; ".join(missing), file=sys.stderr)
        return SKIP
    if a.command == "solve":
        if a.local is None or a.azimuth is None or a.altitude is None:
            ap.error("solve needs --local, --azimuth and --altitude")
        cases = [Case(local=a.local, azimuth=a.azimuth, altitude=a.altitude, zoom=a.zoom, lon=a.lon, lat=a.lat,
                      tz=a.tz, size=a.size, render_args=a.render_arg)]
    else:
        cases = REGRESSION_CASES

    workdir = a.keep or tempfile.mkdtemp(prefix="celes-platesolve-")
    os.makedirs(workdir, exist_ok=True)
    failures = 0
    try:
        for case in cases:
            result = render_and_solve(a.celes, case, workdir)
            print(describe(result), flush=True)
            if a.command == "test":
                if not result.solved:
                    print(result.log[-2000:], file=sys.stderr)
                    failures += 1
                elif result.offset_arcmin > case.tolerance_arcmin:
                    print(f"  FAIL: the centre is {result.offset_arcmin:.2f}' from the expected direction "
                          f"(at most {case.tolerance_arcmin}')", file=sys.stderr)
                    failures += 1
    finally:
        if not a.keep:
            shutil.rmtree(workdir, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
