#include "astro/precession.h"

#include <cmath>

namespace celes {
namespace {

constexpr double kArcsec = kDegToRad / 3600.0;
// The constant of aberration, 20.49552".
constexpr double kAberration = 20.49552 * kArcsec;

Matrix3 RotX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, c, s, 0, -s, c}};
}
Matrix3 RotY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, 0, -s, 0, 1, 0, s, 0, c}};
}
Matrix3 RotZ(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, s, 0, -s, c, 0, 0, 0, 1}};
}

double Centuries(double epoch) {
    return (epoch - 2000.0) / 100.0;
}

double MeanObliquity(double t) {
    return (84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813))) * kArcsec;
}

Vector3 Scaled(const Vector3& v, double k) {
    return {v.x * k, v.y * k, v.z * k};
}
Vector3 Normalised(const Vector3& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? Scaled(v, 1.0 / n) : v;
}
Vector3 Plus(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

}  // namespace

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i * 3 + j] = a.m[i * 3] * b.m[j] + a.m[i * 3 + 1] * b.m[3 + j] + a.m[i * 3 + 2] * b.m[6 + j];
        }
    }
    return r;
}

Matrix3 Transposed(const Matrix3& a) {
    return {{a.m[0], a.m[3], a.m[6], a.m[1], a.m[4], a.m[7], a.m[2], a.m[5], a.m[8]}};
}

Vector3 UnitVector(const Equatorial& p) {
    const double cd = std::cos(p.dec);
    return {cd * std::cos(p.ra), cd * std::sin(p.ra), std::sin(p.dec)};
}

Equatorial ToEquatorial(const Vector3& v) {
    double ra = std::atan2(v.y, v.x);
    if (ra < 0) ra += kTwoPi;
    return {ra, std::atan2(v.z, std::hypot(v.x, v.y))};
}

double JulianEpoch(const CAstroTime& ut) {
    return 2000.0 + 100.0 * CenturiesSinceJ2000(ut);
}

Matrix3 PrecessionMatrix(double fromEpoch, double toEpoch) {
    const double T = Centuries(fromEpoch);
    const double t = (toEpoch - fromEpoch) / 100.0;
    const double w = 2306.2181 + (1.39656 - 0.000139 * T) * T;
    const double zeta = (w + ((0.30188 - 0.000344 * T) + 0.017998 * t) * t) * t * kArcsec;
    const double z = (w + ((1.09468 + 0.000066 * T) + 0.018203 * t) * t) * t * kArcsec;
    const double theta =
        ((2004.3109 + (-0.85330 - 0.000217 * T) * T) - ((0.42665 + 0.000217 * T) + 0.041833 * t) * t) * t *
        kArcsec;
    // P = R3(-z) R2(theta) R3(-zeta)
    return Multiply(RotZ(-z), Multiply(RotY(theta), RotZ(-zeta)));
}

Matrix3 NutationMatrix(double epoch) {
    const double t = Centuries(epoch);
    const double omega = (125.04452 - 1934.136261 * t) * kDegToRad;
    const double sunL = (280.4665 + 36000.7698 * t) * kDegToRad;
    const double moonL = (218.3165 + 481267.8813 * t) * kDegToRad;
    const double dpsi = (-17.20 * std::sin(omega) - 1.32 * std::sin(2 * sunL) - 0.23 * std::sin(2 * moonL) +
                         0.21 * std::sin(2 * omega)) *
                        kArcsec;
    const double deps = (9.20 * std::cos(omega) + 0.57 * std::cos(2 * sunL) + 0.10 * std::cos(2 * moonL) -
                         0.09 * std::cos(2 * omega)) *
                        kArcsec;
    const double eps0 = MeanObliquity(t);
    // N = R1(-(eps0 + deps)) R3(-dpsi) R1(eps0)
    return Multiply(RotX(-(eps0 + deps)), Multiply(RotZ(-dpsi), RotX(eps0)));
}

Vector3 AberrationVelocity(double epoch) {
    const double t = Centuries(epoch);
    const double l0 = 280.46646 + (36000.76983 + 0.0003032 * t) * t;
    const double m = (357.52911 + (35999.05029 - 0.0001537 * t) * t) * kDegToRad;
    const double c = (1.914602 - (0.004817 + 0.000014 * t) * t) * std::sin(m) +
                     (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    // The Earth moves towards the ecliptic longitude 90 degrees behind the Sun's.
    const double apex = (l0 + c - 90.0) * kDegToRad;
    const double eps = MeanObliquity(t);
    const Vector3 ecliptic{std::cos(apex), std::sin(apex), 0.0};
    const Vector3 equatorial{ecliptic.x, ecliptic.y * std::cos(eps), ecliptic.y * std::sin(eps)};
    return Scaled(equatorial, kAberration);
}

SkyOfDate MakeSkyOfDate(double catalogueEpoch, double epoch) {
    SkyOfDate s;
    s.catalogueEpoch = catalogueEpoch;
    s.epoch = epoch;
    s.toMean = PrecessionMatrix(catalogueEpoch, epoch);
    s.toTrue = Multiply(NutationMatrix(epoch), s.toMean);
    s.aberration = AberrationVelocity(epoch);
    return s;
}

SkyOfDate MakeSkyOfDate(double catalogueEpoch, const CAstroTime& ut) {
    return MakeSkyOfDate(catalogueEpoch, JulianEpoch(ut));
}

Equatorial MeanOfDate(const SkyOfDate& s, const Equatorial& catalogue) {
    return ToEquatorial(Apply(s.toMean, UnitVector(catalogue)));
}

Equatorial CatalogueFromMeanOfDate(const SkyOfDate& s, const Equatorial& meanOfDate) {
    return ToEquatorial(Apply(Transposed(s.toMean), UnitVector(meanOfDate)));
}

Equatorial ApparentOfDate(const SkyOfDate& s, const Equatorial& catalogue) {
    const Vector3 t = Apply(s.toTrue, UnitVector(catalogue));
    return ToEquatorial(Normalised(Plus(t, s.aberration)));
}

Equatorial CatalogueFromApparent(const SkyOfDate& s, const Equatorial& apparent) {
    // u' = norm(u + v): u is along u' - v to first order; one correction makes it exact to v^2 (2 mas).
    const Vector3 a = UnitVector(apparent);
    Vector3 u = Normalised(Plus(a, Scaled(s.aberration, -1.0)));
    const Vector3 back = Normalised(Plus(u, s.aberration));
    u = Normalised(Plus(u, Plus(a, Scaled(back, -1.0))));
    return ToEquatorial(Apply(Transposed(s.toTrue), u));
}

Equatorial ApparentFromMeanOfDate(const SkyOfDate& s, const Equatorial& meanOfDate) {
    return ApparentOfDate(s, CatalogueFromMeanOfDate(s, meanOfDate));
}

Equatorial MeanOfDateFromApparent(const SkyOfDate& s, const Equatorial& apparent) {
    return MeanOfDate(s, CatalogueFromApparent(s, apparent));
}

}  // namespace celes
