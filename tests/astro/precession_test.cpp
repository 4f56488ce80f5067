#include "astro/precession.h"

#include <gtest/gtest.h>

#include <cmath>

namespace celes {
namespace {

constexpr double kArcsec = kDegToRad / 3600.0;

double Hms(int h, int m, double s) {
    return (h + m / 60.0 + s / 3600.0) * 15.0 * kDegToRad;
}
double Dms(int d, int m, double s) {
    return (d + m / 60.0 + s / 3600.0) * kDegToRad;
}

// The angle between two directions, arc seconds.
double Separation(const Equatorial& a, const Equatorial& b) {
    const Vector3 u = UnitVector(a), v = UnitVector(b);
    const Vector3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return std::atan2(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), u.x * v.x + u.y * v.y + u.z * v.z) /
           kArcsec;
}

// Theta Persei from J2000.0 to 2028 November 13.19 TD (Meeus, Astronomical Algorithms, examples 21.b and
// 23.a): the mean place with its proper motion, then the apparent place.
TEST(Precession, ThetaPerseiMeanAndApparentPlace) {
    const double epoch = 2000.0 + (2462088.69 - 2451545.0) / 365.25;
    const double years = epoch - 2000.0;
    const Equatorial j2000{Hms(2, 44, 11.986 + 0.03425 * years), Dms(49, 13, 42.48 - 0.0895 * years)};
    const SkyOfDate sky = MakeSkyOfDate(2000.0, epoch);

    const Equatorial mean = MeanOfDate(sky, j2000);
    EXPECT_LT(Separation(mean, {Hms(2, 46, 11.331), Dms(49, 20, 54.54)}), 0.1);
    const Equatorial apparent = ApparentOfDate(sky, j2000);
    EXPECT_LT(Separation(apparent, {Hms(2, 46, 14.390), Dms(49, 21, 7.45)}), 1.0);

    // Back from what a mount reports to the catalogue, and between the chart's and the mount's frames.
    EXPECT_LT(Separation(CatalogueFromApparent(sky, apparent), j2000), 0.01);
    EXPECT_LT(Separation(ApparentFromMeanOfDate(sky, mean), apparent), 0.01);
    EXPECT_LT(Separation(MeanOfDateFromApparent(sky, apparent), mean), 0.01);
}

// Precession is a rotation that composes: 2030 -> 1990 is the inverse of 1990 -> 2030, and passing
// through J2000 changes nothing; the amount grows about 50" a year along the ecliptic.
TEST(Precession, ComposesAndInverts) {
    const Equatorial p{1.3, 0.4};
    const Matrix3 there = PrecessionMatrix(1990.0, 2030.0);
    const Matrix3 back = PrecessionMatrix(2030.0, 1990.0);
    EXPECT_LT(Separation(ToEquatorial(Apply(back, Apply(there, UnitVector(p)))), p), 1e-6);
    const Matrix3 via = Multiply(PrecessionMatrix(2000.0, 2030.0), PrecessionMatrix(1990.0, 2000.0));
    EXPECT_LT(Separation(ToEquatorial(Apply(via, UnitVector(p))), ToEquatorial(Apply(there, UnitVector(p)))),
              0.05);
    const Equatorial pole{0.0, kHalfPi - 1e-9};
    const double moved = Separation(ToEquatorial(Apply(there, UnitVector(pole))), pole);
    EXPECT_NEAR(moved, 40 * 20.04, 2.0);  // the pole moves about 20" a year in declination
}

TEST(Precession, JulianEpochOfAnInstant) {
    EXPECT_NEAR(JulianEpoch(CAstroTime(2000, 1, 1, 12, 0, 0)), 2000.0, 1e-9);
    EXPECT_NEAR(JulianEpoch(CAstroTime(2030, 1, 1, 0, 0, 0)), 2030.0, 1e-9);  // JD 2462502.5
}

}  // namespace
}  // namespace celes
