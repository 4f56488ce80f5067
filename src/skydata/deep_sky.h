#pragma once
// The deep layers' two files beside the catalogue: "celesdeepstars.dat" (stars to magnitude 10.5
// not in celes.dat, in sky cells) and "celesngc.dat" (the OpenNGC objects not in celes.dat). Both
// are read through a read-only mapping: opening checks the header and every table against the
// bytes present, and a chart then reads only the records of the cells it shows. Positions are
// mean places of the file's epoch (J2000); the layers carry them to the chart's instant.
//
// The byte layouts are told at the top of tools/skydata/build_deepsky.py.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/posix/mapped_file.h"

namespace celes {

inline constexpr const char* kDeepStarFile = "celesdeepstars.dat";
inline constexpr const char* kDeepObjectFile = "celesngc.dat";

struct DeepStar {
    double ra = 0.0, dec = 0.0;           // radians, mean place of the file's epoch
    double pmRa = 0.0, pmDec = 0.0;       // radians per Julian year (right ascension's times cos dec)
    double magnitude = 0.0;               // V
    double bv = 0.0;                      // B-V
    int hip = 0, hd = 0;                  // 0 when none
    std::array<char, 4> constellation{};  // IAU abbreviation, zero-terminated
};

// OpenNGC's object types as the file stores them.
enum class DeepObjectType : std::uint8_t {
    Star = 0,
    OpenCluster = 3,
    GlobularCluster = 4,
    Nebula = 5,
    PlanetaryNebula = 6,
    SupernovaRemnant = 7,
    Galaxy = 8,
    Asterism = 13,
    DarkNebula = 14,
    DoubleStar = 17,
    Other = 255,
};

struct DeepObject {
    double ra = 0.0, dec = 0.0;  // radians, mean place of the file's epoch
    DeepObjectType type = DeepObjectType::Other;
    std::optional<double> magnitude;              // none when OpenNGC has none
    double majorArcmin = 0.0, minorArcmin = 0.0;  // 0 when unknown
    std::optional<double> positionAngle;          // radians east of north
    std::string designation;                      // "NGC 891", "IC 1396"
    std::array<char, 4> constellation{};
};

// A circle on the sky (mean place of the file's epoch) that a chart shows.
struct SkyCap {
    double ra = 0.0, dec = 0.0, radius = 0.0;  // radians
};

class DeepStarFile {
  public:
    // Maps and checks the file; false with `error` (naming the path) when missing or damaged.
    bool open(const std::string& path, std::string* error = nullptr);
    void close();
    bool isOpen() const { return map_.isOpen(); }
    double epoch() const { return epoch_; }
    std::uint32_t starCount() const { return numbered_ + plain_; }
    std::uint32_t cellCount() const { return cells_; }
    std::size_t mappedBytes() const { return map_.size(); }

    // Every star of magnitude <= limit within the box of right ascension and declination around
    // `cap`, cell by cell, brightest first within each cell and part (numbered, then plain);
    // `visit` returns false to stop. Only the cells the box touches are read, and a star outside
    // the box is passed over before it is decoded.
    void forEach(const SkyCap& cap, double limit, const std::function<bool(const DeepStar&)>& visit) const;
    // The star of a HIP or HD number (a scan of the numbered part).
    std::optional<DeepStar> findHip(int hip) const;
    std::optional<DeepStar> findHd(int hd) const;

  private:
    DeepStar decode(std::uint32_t cell, const std::uint8_t* p, bool numbered) const;
    DeepStar decodeIn(double west, double width, double south, const std::uint8_t* p, bool numbered) const;
    void cellBounds(std::uint32_t cell, double& west, double& width, double& south) const;
    std::optional<DeepStar> findNumber(int hip, int hd) const;

    MappedFile map_;
    double epoch_ = 2000.0;
    std::uint32_t bands_ = 0, cells_ = 0, numbered_ = 0, plain_ = 0, names_ = 0;
    std::size_t namesAt_ = 0, bandsAt_ = 0, cellsAt_ = 0, numberedAt_ = 0, plainAt_ = 0;
};

class DeepObjectFile {
  public:
    bool open(const std::string& path, std::string* error = nullptr);
    void close();
    bool isOpen() const { return map_.isOpen(); }
    double epoch() const { return epoch_; }
    std::uint32_t objectCount() const { return count_; }

    // Every object whose centre lies within the declination span of `cap` (the records are sorted
    // by declination); `visit` returns false to stop.
    void forEach(const SkyCap& cap, const std::function<bool(const DeepObject&)>& visit) const;
    // The object of a designation as the file writes it ("NGC 891", "IC 1396"), any case.
    std::optional<DeepObject> find(std::string_view designation) const;
    DeepObject at(std::uint32_t index) const;

  private:
    int declinationAt(std::uint32_t index) const;

    MappedFile map_;
    double epoch_ = 2000.0;
    std::uint32_t count_ = 0, names_ = 0;
    std::size_t namesAt_ = 0, recordsAt_ = 0;
};

// The designation a user types, in the file's form: "N891", "ngc891", "NGC 891" -> "NGC 891";
// "IC1396" -> "IC 1396". Empty when it names no NGC or IC object.
std::string NormalisedNgcDesignation(std::string_view typed);

}  // namespace celes
