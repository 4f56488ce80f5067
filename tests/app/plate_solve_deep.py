#!/usr/bin/python3
"""A 3-degree zoom chart from `celes render` plate-solved by astrometry.net: with the deep stars it
holds enough stars to solve, and its centre is the J2000 direction of the view's azimuth and altitude
(PyEphem, refraction off) within 1 arc minute, at dates far from every catalogue's epoch.

    plate_solve_deep.py CELES_BINARY      exit 0 when every case solves in place, 1 when one does not,
                                          77 when solve-field, its index files or PyEphem are missing
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta

SKIP = 77
LON, LAT, TZ = 139 + 22 / 60, 35 + 34 / 60, 9
# (local time, azimuth, altitude): the far dates of the precession cases.
CASES = [("1990-03-20 19:30", 280, 40), ("2061-07-28 21:00", 150, 50)]
ZOOM = 600  # 60 times the planisphere's scale: 3 degrees over the chart's height
SIZE = 1000


def expected(local, azimuth, altitude):
    import ephem
    o = ephem.Observer()
    o.lon, o.lat = str(LON), str(LAT)
    o.pressure = 0
    o.date = ephem.Date(datetime.strptime(local, "%Y-%m-%d %H:%M") - timedelta(hours=TZ))
    ra, dec = o.radec_of(str(azimuth), str(altitude))
    return math.degrees(ra), math.degrees(dec)


def separation_arcmin(a, b):
    ra1, de1, ra2, de2 = map(math.radians, (*a, *b))
    c = math.sin(de1) * math.sin(de2) + math.cos(de1) * math.cos(de2) * math.cos(ra1 - ra2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) * 60


def main(celes):
    try:
        import ephem  # noqa: F401
    except ImportError:
        print("PyEphem is missing", file=sys.stderr)
        return SKIP
    if not shutil.which("solve-field") or not any(
            n.startswith("index-") for n in os.listdir("/usr/share/astrometry")
            if os.path.isdir("/usr/share/astrometry")):
        print("solve-field or its index files are missing", file=sys.stderr)
        return SKIP
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for local, az, alt in CASES:
            chart = os.path.join(work, "chart.png")
            subprocess.run([celes, "render", "--mode", "zoom", "--size", f"{SIZE}x{SIZE}", "--azimuth", str(az),
                            "--altitude", str(alt), "--zoom", str(ZOOM), "--colour", "bw", "--mag", "10.5",
                            "--no-messier", "--no-planets", "--no-sun-moon", "--local", local, "--lon", "139:22",
                            "--lat", "35:34", "--tz", str(TZ), "-o", chart],
                           check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            width = 180.0 / (ZOOM / 10.0)
            run = subprocess.run(["solve-field", "--overwrite", "--no-plots", "--downsample", "1", "--scale-units",
                                  "degwidth", "--scale-low", f"{width / 1.5:.3f}", "--scale-high",
                                  f"{width * 1.5:.3f}", "--cpulimit", "300", "--new-fits", "none", "--corr", "none",
                                  "--rdls", "none", "--match", "none", "--index-xyls", "none", "--temp-axy", "-D",
                                  work, chart], capture_output=True, text=True)
            m = re.search(r"Field center: \(RA,Dec\) = \(([-\d.]+), ([-\d.]+)\) deg", run.stdout + run.stderr)
            want = expected(local, az, alt)
            if not m:
                print(f"{local} az {az} alt {alt}: not solved")
                failed += 1
                continue
            off = separation_arcmin((float(m.group(1)), float(m.group(2))), want)
            print(f"{local} az {az} alt {alt}: solved {m.group(1)} {m.group(2)}, expected "
                  f"{want[0]:.5f} {want[1]:.5f}, off by {off:.2f}'")
            failed += off > 1.0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
