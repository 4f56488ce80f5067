// The Sun, the Moon and the rise/transit/set list measured against PyEphem reference vectors
// (tools/astro_ref/make_reference.py writes tests/fixtures/astro/). The series are what they
// are; the bounds here sit just above what they give, so a broken table row or time argument
// shows up at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/coords.h"
#include "astro/rise_set.h"
#include "astro/sun_moon.h"

namespace celes {
namespace {

constexpr double kDeg = kDegToRad;

std::vector<std::string> DataLines(const char* name) {
    std::ifstream in(std::string(CELES_FIXTURE_DIR) + "/astro/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// Angle between two directions, arc minutes.
double SeparationArcmin(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    const double s =
        std::hypot(std::cos(dec2) * std::sin(ra1 - ra2),
                   std::cos(dec1) * std::sin(dec2) - std::sin(dec1) * std::cos(dec2) * std::cos(ra1 - ra2));
    return std::atan2(s, c) / kDeg * 60.0;
}

struct Stats {
    double sumSq = 0, max = 0;
    int n = 0;
    void Add(double v) {
        sumSq += v * v;
        max = std::max(max, std::fabs(v));
        ++n;
    }
    double Rms() const { return std::sqrt(sumSq / n); }
};

TEST(Reference, SunAndMoonAgainstPyEphem1950To2050) {
    const auto lines = DataLines("sun_moon_ref.txt");
    ASSERT_GE(lines.size(), 300u);
    Stats sun, sunR, moon, moonHp;
    for (const std::string& line : lines) {
        std::istringstream s(line);
        int y, mo, d, h, mi, sec;
        double sra, sdec, sr, mra, mdec, mhp;
        ASSERT_TRUE(s >> y >> mo >> d >> h >> mi >> sec >> sra >> sdec >> sr >> mra >> mdec >> mhp) << line;
        const CAstroTime ut(y, mo, d, h, mi, sec);
        const Equatorial sp = SunEquatorial(ut);
        sun.Add(SeparationArcmin(sp.ra, sp.dec, sra * kDeg, sdec * kDeg));
        sunR.Add(SunPosition(ut).distance - sr);
        const MoonPlace mp = MoonPosition(ut);
        const Equatorial m = EclipticToEquatorial(Obliquity(y, mo, d), mp.longitude, mp.latitude);
        moon.Add(SeparationArcmin(m.ra, m.dec, mra * kDeg, mdec * kDeg));
        moonHp.Add((mp.parallax / kDeg - mhp) * 60.0);
    }
    std::printf("Sun:  direction RMS %.3f' max %.3f'; distance RMS %.2e max %.2e AU\n", sun.Rms(), sun.max,
                sunR.Rms(), sunR.max);
    std::printf("Moon: direction RMS %.3f' max %.3f'; parallax RMS %.3f' max %.3f'\n", moon.Rms(), moon.max,
                moonHp.Rms(), moonHp.max);
    EXPECT_LT(sun.max, 0.35);
    EXPECT_LT(sunR.max, 3.5e-5);
    EXPECT_LT(moon.max, 3.5);
    EXPECT_LT(moonHp.max, 0.35);
}

// The Moon's age against the time since PyEphem's previous_new_moon, from 1901 to 2099 and close
// to new moons (tools/astro_ref/make_moon_age_reference.py).
TEST(Reference, MoonAgeAgainstPyEphem) {
    const auto lines = DataLines("moon_age_ref.txt");
    ASSERT_GE(lines.size(), 400u);
    Stats age;
    for (const std::string& line : lines) {
        std::istringstream s(line);
        int y, mo, d, h, mi, sec;
        double want;
        ASSERT_TRUE(s >> y >> mo >> d >> h >> mi >> sec >> want) << line;
        const double got = MoonAge(CAstroTime(y, mo, d, h, mi, sec));
        EXPECT_NEAR(got, want, 0.1) << line;
        age.Add(got - want);
    }
    std::printf("Moon age: RMS %.4f d max %.4f d\n", age.Rms(), age.max);
}

// Local minutes after midnight of a line "… HH時MM分 …".
int LineMinutes(const std::string& line) {
    const std::size_t pos = line.find("時");
    if (line.empty() || pos == std::string::npos || pos < 2) return -1;
    const int hh = std::stoi(line.substr(pos - 2, 2));
    const int mm = std::stoi(line.substr(pos + std::string("時").size(), 2));
    return hh * 60 + mm;
}

TEST(Reference, RiseTransitSetAgainstPyEphem) {
    const auto lines = DataLines("rise_set_ref.txt");
    ASSERT_GE(lines.size(), 60u);
    int checked = 0;
    for (const std::string& line : lines) {
        std::istringstream s(line);
        std::string name, lon, lat;
        int tz, y, mo, d;
        double ref[8];
        ASSERT_TRUE(s >> name >> lon >> lat >> tz >> y >> mo >> d) << line;
        for (double& v : ref) ASSERT_TRUE(s >> v) << line;
        auto degMin = [](const std::string& t, int& deg, int& min) {
            const int sign = t[0] == '-' ? -1 : 1;
            const std::size_t colon = t.find(':');
            deg = std::abs(std::stoi(t.substr(0, colon))) * sign;
            min = std::stoi(t.substr(colon + 1)) * sign;
        };
        ObservingPlace place;
        degMin(lon, place.longitudeDegrees, place.longitudeMinutes);
        degMin(lat, place.latitudeDegrees, place.latitudeMinutes);
        place.timeDifference = tz;
        const TodaysData data = ComputeTodaysData(CAstroTime(y, mo, d, 0, 0, 0), place);
        for (int body = 0; body < 2; ++body) {
            for (int type = 0; type < 4; ++type) {
                const double event = ref[body * 4 + type];
                const int got = LineMinutes(data.lines[body * 4 + type]);
                SCOPED_TRACE(line + " event " + std::to_string(body * 4 + type) + ": " +
                             data.lines[body * 4 + type]);
                // An event near midnight may fall on the other side of it for the list (its
                // window opens before the event); such days are not compared.
                if (event < 20 || event > 1420) continue;
                if (type == +EventType::Set) {
                    // First step after the centre went down: within one step of the event,
                    // plus what the series and the 2-minute step leave.
                    ASSERT_GE(got, 0);
                    EXPECT_GE(got, event - 2);
                    EXPECT_LE(got, event + 4);
                } else if (got >= 0) {
                    // Rise and the meridian passages are found while the body is still up to
                    // 1.8 degrees short of them: some minutes early, never late. Far north the
                    // bodies climb slowly and cross the window over a much longer time.
                    EXPECT_GE(got, event - (std::abs(place.latitudeDegrees) > 60 ? 90 : 25));
                    EXPECT_LE(got, event + 2);
                } else {
                    // Only a passage high near the zenith may slip through its window.
                    EXPECT_NE(type, +EventType::Rise);
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace celes
