#include "astro/sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/coords.h"
#include "astro/series.h"

namespace celes {
namespace {

constexpr double kDeg = kDegToRad;

double Mod360(double radians) {
    const double d = std::fmod(radians / kDeg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

TEST(Series, SumsInOrderOntoTheAccumulator) {
    const SeriesTerm table[] = {{2.0, 0.5, 1.0}, {-1.0, 0.0, 3.0}};
    double acc = 10.0;
    SumSineSeries(0.25, acc, table);
    EXPECT_DOUBLE_EQ(acc, -1.0 * std::sin(0.75) + (2.0 * std::sin(0.75) + 10.0));
    acc = 1.0;
    SumCosineSeries(0.25, acc, table, 1);
    EXPECT_DOUBLE_EQ(acc, 2.0 * std::cos(0.75) + 1.0);
    constexpr SeriesTerm row = DegreeTerm(0.02, 353.06, 719.981);
    EXPECT_EQ(row.phase, 353.06 * 0.017453292519943295);
}

TEST(Sun, WorkedExamples) {
    const SunPlace sun = SunPosition(CAstroTime(2000, 1, 1, 0, 0, 0));
    EXPECT_NEAR(Mod360(sun.apparentLongitude), 279.861, 0.0005);
    EXPECT_NEAR(sun.distance, 0.98332, 0.000005);
    EXPECT_EQ(sun.latitude, 0.0);
    EXPECT_NEAR(sun.geometricLongitude - sun.apparentLongitude, 0.0057 * kDeg, 1e-12);

    EXPECT_NEAR(SunPosition(CAstroTime(2005, 1, 3, 0, 0, 0)).distance, 0.98329, 0.000005);
    EXPECT_NEAR(SunPosition(CAstroTime(2005, 7, 5, 0, 0, 0)).distance, 1.01672, 0.000005);

    const Equatorial p = SunEquatorial(CAstroTime(2000, 1, 1, 0, 0, 0));
    EXPECT_NEAR(p.dec / kDeg, -23.07, 0.01);
    EXPECT_NEAR(p.ra / kDeg + 360.0, 280.726, 0.01);  // PyEphem: 280.7262, -23.0711
    // The same from a Sun worked out once and handed on.
    const Equatorial q = SunEquatorial(sun, Obliquity(2000, 1, 1));
    EXPECT_EQ(q.ra, p.ra);
    EXPECT_EQ(q.dec, p.dec);
}

TEST(Moon, WorkedExample) {
    const MoonPlace moon = MoonPosition(CAstroTime(2000, 1, 1, 0, 0, 0));
    EXPECT_NEAR(Mod360(moon.longitude), 217.300, 0.0005);
    EXPECT_NEAR(moon.latitude / kDeg, 5.221, 0.0005);
    EXPECT_NEAR(moon.parallax / kDeg, 0.912, 0.0005);
}

TEST(Moon, ParallaxStaysInItsBand) {
    for (int day = 0; day < 400; day += 3) {
        const CAstroTime t(2010, 1, 1 + day, 5, 0, 0);
        const double parallax = MoonPosition(t).parallax;
        EXPECT_GT(parallax / kDeg, 0.9507 - 0.0728);
        EXPECT_LT(parallax / kDeg, 0.9507 + 0.0728);
    }
}

TEST(Moon, TopocentricInTheZenithKeepsTheDirection) {
    const CAstroTime t(2005, 5, 5, 3, 0, 0);
    const MoonPlace moon = MoonPosition(t);
    const double parallax = moon.parallax;
    const Equatorial geo = EclipticToEquatorial(Obliquity(2005, 5, 5), moon.longitude, moon.latitude);
    const double ra = geo.ra, dec = geo.dec;
    Equatorial topo = MoonTopocentric(t, ra, dec);
    EXPECT_NEAR(topo.ra, ra, 1e-12);
    EXPECT_NEAR(topo.dec, dec, 1e-12);
    // On the horizon the Moon is displaced by about its parallax, and lower (south of the
    // observer's equator plane the shift pulls it down in declination for a northern place).
    topo = MoonTopocentric(t, ra - kPi / 2, 0.0);
    const double tra = topo.ra, tdec = topo.dec;
    const double shift =
        std::acos(std::sin(dec) * std::sin(tdec) + std::cos(dec) * std::cos(tdec) * std::cos(tra - ra));
    EXPECT_NEAR(shift, parallax, parallax * 0.02);
}

// The age counts from the last new moon and grows with the clock: on 2026-12-11 at 13:45 UT the
// Moon had passed the Sun on 2026-12-09 at 00:52 UT, 2.54 days before; one hour later the age is
// one twenty-fourth of a day more, and just before the next new moon it is about 29.5, never a
// day of the next cycle.
TEST(Moon, AgeIsTheTimeSinceTheLastNewMoon) {
    EXPECT_NEAR(MoonAge(CAstroTime(2026, 12, 11, 13, 45, 0)), 2.54, 0.03);
    const double a = MoonAge(CAstroTime(2026, 12, 20, 0, 0, 0));
    const double b = MoonAge(CAstroTime(2026, 12, 20, 1, 0, 0));
    EXPECT_NEAR(b - a, 1.0 / 24.0, 1e-6);
    // Around the new moon of 2026-12-09 00:52 UT: just before it the old cycle ends, just after
    // it the new one starts from 0.
    EXPECT_GT(MoonAge(CAstroTime(2026, 12, 8, 23, 0, 0)), 29.0);
    EXPECT_LT(MoonAge(CAstroTime(2026, 12, 9, 3, 0, 0)), 0.2);
    // Every hour over a year the age stays in range and only falls back at a new moon.
    double last = MoonAge(CAstroTime(2030, 1, 1, 0, 0, 0));
    int newMoons = 0;
    for (int h = 1; h < 365 * 24; ++h) {
        CAstroTime t(2030, 1, 1, 0, 0, 0);
        AddStep(t, TimeStep(h / 24, h % 24, 0, 0));
        const double age = MoonAge(t);
        ASSERT_GE(age, 0.0) << h;
        ASSERT_LT(age, 30.0) << h;
        if (age < last) {
            ++newMoons;
            EXPECT_GT(last, 29.0) << h;
            EXPECT_LT(age, 0.1) << h;
        }
        last = age;
    }
    EXPECT_EQ(newMoons, 13);  // 2030 has thirteen, from 4 January to 24 December
}

}  // namespace
}  // namespace celes
