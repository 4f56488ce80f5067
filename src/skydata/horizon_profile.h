#pragma once
// The observer's own horizon: a list of azimuth/altitude points (trees, houses, a hill) below which
// the mount is never sent and which the direction, zenith and zoom views draw as a line over a
// darkened ground. Read from a text file in the user's folder: one point a line, azimuth then
// altitude in degrees (azimuth from north through east), separated by blanks, tabs or a comma;
// lines starting with '#', ';' or "//" and empty lines are skipped. A Stellarium polygonal
// landscape's horizon list has exactly this form and is read as it is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace celes {

inline constexpr char kHorizonFileName[] = "horizon.txt";

struct HorizonPoint {
    double azimuth = 0.0;   // degrees, 0 north, 90 east, in [0, 360)
    double altitude = 0.0;  // degrees, -90..90
};

class HorizonProfile {
  public:
    HorizonProfile() = default;
    explicit HorizonProfile(std::vector<HorizonPoint> points);  // any order; sorted by azimuth

    bool empty() const { return points_.empty(); }
    const std::vector<HorizonPoint>& points() const { return points_; }
    // The horizon's altitude at an azimuth (degrees, any turn), interpolated linearly between the
    // neighbouring points and across north; 0 for an empty profile.
    double altitudeAt(double azimuthDegrees) const;

  private:
    std::vector<HorizonPoint> points_;
};

// At most this many points, and files of at most this many bytes, are read.
inline constexpr std::size_t kHorizonMaxPoints = 20000;
inline constexpr std::size_t kHorizonMaxBytes = 1 << 20;

// Parses the text; `error` names the first bad line ("line 3: ...") and the result is nothing then.
std::optional<HorizonProfile> ParseHorizonProfile(std::string_view text, std::string& error);

// Reads the file: an empty profile when it does not exist; nothing (with `error` naming the path)
// when it is there but cannot be read or parsed.
std::optional<HorizonProfile> ReadHorizonProfile(const std::string& path, std::string& error);

}  // namespace celes
