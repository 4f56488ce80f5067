#include "skydata/horizon_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/posix/file_safety.h"

namespace celes {

namespace {

double Wrap360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a = 0.0;
    return a;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// One number at the front of s; s is advanced past it and the separators after it.
std::optional<double> TakeNumber(std::string_view& s) {
    std::string text(s.substr(0, std::min<std::size_t>(s.size(), 64)));
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - text.c_str()));
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == ',')) s.remove_prefix(1);
    return v;
}

}  // namespace

HorizonProfile::HorizonProfile(std::vector<HorizonPoint> points) : points_(std::move(points)) {
    for (HorizonPoint& p : points_) p.azimuth = Wrap360(p.azimuth);
    std::stable_sort(points_.begin(), points_.end(),
                     [](const HorizonPoint& a, const HorizonPoint& b) { return a.azimuth < b.azimuth; });
}

double HorizonProfile::altitudeAt(double azimuthDegrees) const {
    if (points_.empty()) return 0.0;
    if (points_.size() == 1) return points_[0].altitude;
    const double az = Wrap360(azimuthDegrees);
    // The first point at or after az; before the first or after the last the segment crosses north.
    const auto next = std::lower_bound(points_.begin(), points_.end(), az,
                                       [](const HorizonPoint& p, double a) { return p.azimuth < a; });
    const HorizonPoint& b = next == points_.end() ? points_.front() : *next;
    const HorizonPoint& a = next == points_.begin() ? points_.back() : *(next - 1);
    double span = b.azimuth - a.azimuth;
    double along = az - a.azimuth;
    if (span <= 0) span += 360.0;
    if (along < 0) along += 360.0;
    if (span <= 0 || span > 360.0) return a.altitude;
    return a.altitude + (b.altitude - a.altitude) * std::clamp(along / span, 0.0, 1.0);
}

std::optional<HorizonProfile> ParseHorizonProfile(std::string_view text, std::string& error) {
    std::vector<HorizonPoint> points;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.substr(0, 2) == "//") continue;
        // Plain doubles rather than a conditional optional: GCC 12 in Release takes the latter for
        // a value that may be read uninitialised.
        double azimuth = 0.0, altitude = 0.0;
        bool read = false;
        if (const auto az = TakeNumber(line)) {
            azimuth = *az;
            if (const auto alt = TakeNumber(line)) {
                altitude = *alt;
                read = true;
            }
        }
        // Anything after the two numbers must be a comment.
        line = Trim(line);
        if (!read || !(line.empty() || line.front() == '#' || line.front() == ';')) {
            error = "line " + std::to_string(lineNumber) + ": azimuth and altitude in degrees expected";
            return std::nullopt;
        }
        if (altitude < -90.0 || altitude > 90.0) {
            error = "line " + std::to_string(lineNumber) + ": altitude outside -90..90 degrees";
            return std::nullopt;
        }
        if (points.size() >= kHorizonMaxPoints) {
            error = "more than " + std::to_string(kHorizonMaxPoints) + " points";
            return std::nullopt;
        }
        points.push_back({azimuth, altitude});
    }
    return HorizonProfile(std::move(points));
}

std::optional<HorizonProfile> ReadHorizonProfile(const std::string& path, std::string& error) {
    bool cut = false;
    std::string reason;
    FileOpenProblem problem = FileOpenProblem::None;
    const auto bytes = ReadFileBounded(path, kHorizonMaxBytes, &cut, &reason, &problem);
    if (!bytes) {
        if (problem == FileOpenProblem::Missing) return HorizonProfile{};
        error = path + ": " + (reason.empty() ? std::string("cannot be read") : reason);
        return std::nullopt;
    }
    if (cut) {
        error = path + ": larger than " + std::to_string(kHorizonMaxBytes) + " bytes";
        return std::nullopt;
    }
    std::string parseError;
    auto profile = ParseHorizonProfile(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), parseError);
    if (!profile) error = path + ": " + parseError;
    return profile;
}

}  // namespace celes
