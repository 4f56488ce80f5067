#include "telescope/slew_guard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/sun_moon.h"
#include "skydata/settings_table.h"

namespace celes {

namespace {

std::string Printf(const char* format, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

double AngleBetween(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

}  // namespace

std::string HorizonProfilePath(const std::string& setting, const std::string& userFolder) {
    if (setting.empty()) return {};
    if (setting.front() == '/') return setting;
    std::string folder = userFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + setting;
}

SlewLimits SlewLimits::Read(platform::SettingsStore& store, const std::string& userFolder,
                            std::string* error) {
    const Settings settings(store);
    SlewLimits limits;
    limits.sunGuard = settings.readInt(Setting::TsSunGuard) != 0;
    limits.sunAngleDegrees = settings.readInt(Setting::TsSunAngle);
    limits.minAltitudeDegrees = settings.readInt(Setting::TsMinAltitude);
    const std::string path = HorizonProfilePath(settings.readString(Setting::TsHorizonFile), userFolder);
    if (!path.empty()) {
        std::string problem;
        auto profile = ReadHorizonProfile(path, problem);
        if (profile && !profile->empty())
            limits.horizon = std::make_shared<HorizonProfile>(std::move(*profile));
        if (!profile && error) *error = problem;
    }
    return limits;
}

Horizontal HorizontalAt(double raRadians, double decRadians, double unixSeconds,
                        const ObservingPlace& place) {
    const double jd = unixSeconds / 86400.0 + 2440587.5;
    const double gmstDegrees = 280.46061837 + 360.98564736629 * (jd - 2451545.0);
    const double east = place.longitudeDegrees + place.longitudeMinutes / 60.0;
    const double lst = std::fmod(gmstDegrees + east, 360.0) * kDegToRad;
    const double lat = (place.latitudeDegrees + place.latitudeMinutes / 60.0) * kDegToRad;
    Horizontal h = EquatorialToHorizontal(raRadians, decRadians, lat, lst);
    h.azimuth = std::fmod(h.azimuth * kRadToDeg + 360.0, 360.0);
    h.altitude *= kRadToDeg;
    return h;
}

SlewCheck CheckSlewTarget(const SlewLimits& limits, double raRadians, double decRadians, double unixSeconds,
                          const ObservingPlace& place) {
    SlewCheck check;
    const auto whole = static_cast<std::int64_t>(std::floor(unixSeconds));
    const Equatorial sun = SunEquatorial(CivilTimeAt(whole, 0));
    check.sunDistanceDegrees = AngleBetween(raRadians, decRadians, sun.ra, sun.dec) * kRadToDeg;
    const Horizontal h = HorizontalAt(raRadians, decRadians, unixSeconds, place);
    check.altitudeDegrees = h.altitude;
    check.azimuthDegrees = h.azimuth;

    const bool nearSun = check.sunDistanceDegrees < limits.sunAngleDegrees;
    if (nearSun && limits.sunGuard) {
        check.verdict = SlewVerdict::RefuseNearSun;
        check.text = Printf("太陽から%d度以内の目標には導入しません（太陽まで%.1f度）",
                            limits.sunAngleDegrees, check.sunDistanceDegrees);
        return check;
    }
    // The limits hold whatever the user says about the Sun.
    if (check.altitudeDegrees < limits.minAltitudeDegrees) {
        check.verdict = SlewVerdict::RefuseLow;
        check.text = Printf("目標の高度%.1f度が下限%d度より低いので導入しません", check.altitudeDegrees,
                            limits.minAltitudeDegrees);
        return check;
    }
    if (limits.horizon && !limits.horizon->empty()) {
        const double ground = limits.horizon->altitudeAt(check.azimuthDegrees);
        if (check.altitudeDegrees < ground) {
            check.verdict = SlewVerdict::RefuseHorizon;
            check.text = Printf("目標の高度%.1f度が地平線（方位%.0f度で%.1f度）より低いので導入しません",
                                check.altitudeDegrees, check.azimuthDegrees, ground);
            return check;
        }
    }
    if (nearSun) {
        check.verdict = SlewVerdict::AskNearSun;
        check.text = Printf(
            "目標は太陽から%.1f度です（%d度以内）。太陽フィルターを付けていますか？導入してよいですか？",
            check.sunDistanceDegrees, limits.sunAngleDegrees);
    }
    return check;
}

}  // namespace celes
