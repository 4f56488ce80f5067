#!/usr/bin/python3
"""Reference table for the Moon's age, from PyEphem.

Writes tests/fixtures/astro/moon_age_ref.txt: 400 instants (UT) from 1901 to 2099, and for each
the Moon's age in days, the time since ephem.previous_new_moon. Instants within an hour of a new
moon are included on purpose (ages near 0 and near 29.5), where an age rule goes wrong first.

Needs Debian's python3-ephem. Deterministic. Run from the repository root:
  /usr/bin/python3 tools/astro_ref/make_moon_age_reference.py
"""
import datetime
import os
import random

import ephem

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "astro",
                   "moon_age_ref.txt")


def row(t):
    # Whole seconds, as the program's time record holds them.
    dt = (ephem.Date(t).datetime() + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
    t = ephem.Date(dt)
    age = t - ephem.previous_new_moon(t)
    return "%d %d %d %d %d %d  %.5f\n" % (dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, age)


def main():
    rng = random.Random(1901)
    start = ephem.Date((1901, 1, 1))
    end = ephem.Date((2099, 12, 31))
    with open(OUT, "w") as f:
        f.write("# PyEphem %s: the Moon's age in days, the time since previous_new_moon\n" % ephem.__version__)
        f.write("# year month day hour minute second (UT) | age_days\n")
        for _ in range(340):
            f.write(row(start + rng.random() * (end - start)))
        # Just before and just after new moons spread over the two centuries.
        for _ in range(30):
            nm = ephem.next_new_moon(start + rng.random() * (end - start))
            f.write(row(nm - rng.uniform(0.02, 0.05)))
            f.write(row(nm + rng.uniform(0.02, 0.05)))


if __name__ == "__main__":
    main()
