#pragma once
// What keeps a mount from being sent where it must not go: too near the Sun, below the lowest
// altitude the observer allows, or below the observer's own horizon profile. Every slew passes
// CTelescope::SlewToTarget, which asks the check the program installed before anything is sent;
// the check reads the Sun at the instant of the slew (the clock), never the chart's instant.
#include <cstdint>
#include <memory>
#include <string>

#include "astro/coords.h"
#include "astro/time.h"
#include "platform/settings_store.h"
#include "skydata/horizon_profile.h"

namespace celes {

struct SlewLimits {
    bool sunGuard = true;        // "TS"/"SUN_GUARD": off for an observer with a solar filter
    int sunAngleDegrees = 15;    // "TS"/"SUN_ANGLE"
    int minAltitudeDegrees = 0;  // "TS"/"MIN_ALT"
    std::shared_ptr<const HorizonProfile> horizon;  // nothing, or the user's profile

    // The rows of the settings table, and the horizon file ("TS"/"HORIZON": a name in the user's
    // folder, or an absolute path). A profile that cannot be read is left out; `error` says why.
    static SlewLimits Read(platform::SettingsStore& store, const std::string& userFolder, std::string* error);
};

// The horizon profile's path for the "TS"/"HORIZON" value.
std::string HorizonProfilePath(const std::string& setting, const std::string& userFolder);

enum class SlewVerdict : std::uint8_t {
    Go,
    AskNearSun,     // near the Sun with the guard off: only after the user said yes
    RefuseNearSun,  // near the Sun with the guard on
    RefuseLow,      // below the lowest altitude
    RefuseHorizon,  // below the horizon profile
};

struct SlewCheck {
    SlewVerdict verdict = SlewVerdict::Go;
    std::string text;  // the refusal or the question, naming the angle
    double sunDistanceDegrees = 180.0;
    double altitudeDegrees = 0.0;
    double azimuthDegrees = 0.0;  // from north through east
};

// Where the target (apparent right ascension and declination of date, radians) stands at the instant
// `unixSeconds` seen from `place`, against the limits.
SlewCheck CheckSlewTarget(const SlewLimits& limits, double raRadians, double decRadians, double unixSeconds,
                          const ObservingPlace& place);

// Altitude and azimuth (degrees; azimuth from north through east, 0-360) of a place of date at an
// instant, with the mean sidereal time of that instant.
Horizontal HorizontalAt(double raRadians, double decRadians, double unixSeconds, const ObservingPlace& place);

}  // namespace celes
