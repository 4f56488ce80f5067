#pragma once
// Carrying a fixed direction from the mean equator and equinox of its catalogue's epoch to the
// chart's instant. The chart draws mean places of date, the frame the Sun, Moon and planets are
// computed in; a mount is sent apparent places of date (precession, then nutation, then annual
// aberration), the frame LX200 controllers and INDI's EQUATORIAL_EOD_COORD expect.
//
// Precession is IAU 1976 (Lieske's angles between two arbitrary epochs), nutation the IAU 1980
// series' four largest terms (within 0.5" in longitude, 0.1" in obliquity) and aberration the
// circular-orbit approximation from the Sun's true longitude (within 0.4"): a few tenths of an
// arc second at worst, far below a chart's pixel or a mount's pointing.
//
// Epochs are Julian years (2000.0 is JD 2451545.0); angles are radians.
#include "astro/coords.h"
#include "astro/time.h"

namespace celes {

// The epoch of the positions in celes.dat, its line and figure files and the Milky Way outline.
inline constexpr double kCatalogueEpoch = 2030.0;

// A rotation, row by row (the layout ApplyMatrix takes).
struct Matrix3 {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
Matrix3 Multiply(const Matrix3& a, const Matrix3& b);  // a * b: b is applied first
Matrix3 Transposed(const Matrix3& a);                  // the inverse of a rotation
inline Vector3 Apply(const Matrix3& r, const Vector3& v) {
    return ApplyMatrix(v, r.m);
}

Vector3 UnitVector(const Equatorial& p);
// Right ascension in [0, 2 pi) and declination of a (not necessarily unit) vector.
Equatorial ToEquatorial(const Vector3& v);

// The Julian epoch of a Universal Time instant (seconds included).
double JulianEpoch(const CAstroTime& ut);

// Mean equator and equinox of `fromEpoch` to those of `toEpoch`.
Matrix3 PrecessionMatrix(double fromEpoch, double toEpoch);
// Mean equator and equinox of date to the true ones, at `epoch`.
Matrix3 NutationMatrix(double epoch);
// Earth's orbital velocity over the speed of light (the constant of aberration times a unit
// vector towards the apex), in the equator of date, at `epoch`.
Vector3 AberrationVelocity(double epoch);

// Everything one instant needs to carry positions of one catalogue epoch, computed once (per
// render, per slew) and applied to any number of directions.
struct SkyOfDate {
    double catalogueEpoch = kCatalogueEpoch;
    double epoch = kCatalogueEpoch;  // the instant, as a Julian epoch
    Matrix3 toMean;                  // catalogue mean place -> mean place of date
    Matrix3 toTrue;                  // catalogue mean place -> true place of date (precession, nutation)
    Vector3 aberration;              // see AberrationVelocity
};
SkyOfDate MakeSkyOfDate(double catalogueEpoch, double epoch);
SkyOfDate MakeSkyOfDate(double catalogueEpoch, const CAstroTime& ut);

// Catalogue mean place -> mean place of date (what the chart draws).
Equatorial MeanOfDate(const SkyOfDate& s, const Equatorial& catalogue);
// Mean place of date (a point picked on the chart) -> catalogue mean place: how a registered tap
// or mark is stored, so it stays on the sky it was put on at any later date.
Equatorial CatalogueFromMeanOfDate(const SkyOfDate& s, const Equatorial& meanOfDate);
// Catalogue mean place -> apparent place of date (what a mount is sent).
Equatorial ApparentOfDate(const SkyOfDate& s, const Equatorial& catalogue);
// Apparent place of date (what a mount reports) -> catalogue mean place. The inverse of
// ApparentOfDate to a few milliarcseconds.
Equatorial CatalogueFromApparent(const SkyOfDate& s, const Equatorial& apparent);
// Mean place of date (a point picked on the chart) <-> apparent place of date.
Equatorial ApparentFromMeanOfDate(const SkyOfDate& s, const Equatorial& meanOfDate);
Equatorial MeanOfDateFromApparent(const SkyOfDate& s, const Equatorial& apparent);

}  // namespace celes
