#include "skydata/deep_sky.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "astro/time.h"

namespace celes {

namespace {

constexpr std::size_t kStarHeader = 56;
constexpr std::size_t kObjectHeader = 40;
constexpr std::uint32_t kNumberedSize = 17;
constexpr std::uint32_t kPlainSize = 11;
constexpr std::uint32_t kObjectSize = 32;
constexpr double kMasToRad = kPi / (180.0 * 3600.0 * 1000.0);
constexpr double kUnitDegToRad = 1e-7 * kDegToRad;

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint32_t U24(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int16_t I16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(U16(p));
}
double F64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

bool Fail(std::string* error, const std::string& path, const char* what) {
    if (error) *error = path + ": " + what;
    return false;
}

void Abbreviation(std::span<const std::uint8_t> bytes, std::size_t namesAt, std::uint32_t names,
                  unsigned index, std::array<char, 4>& out) {
    out = {};
    if (index >= names) return;
    const std::uint8_t* p = bytes.data() + namesAt + 4 * std::size_t(index);
    for (int i = 0; i < 3 && p[i] >= 0x20 && p[i] < 0x7F; ++i) out[i] = static_cast<char>(p[i]);
}

// Declination span and right-ascension half-width of a cap, radians.
void CapSpan(const SkyCap& cap, double& south, double& north, double& halfRa) {
    south = cap.dec - cap.radius;
    north = cap.dec + cap.radius;
    const double edge = std::max(std::fabs(south), std::fabs(north));
    if (edge >= kHalfPi || cap.radius >= kHalfPi) {
        halfRa = kPi;
        return;
    }
    halfRa = std::min(kPi, std::asin(std::min(1.0, std::sin(cap.radius) / std::cos(edge))));
}

}  // namespace

// ---- stars ----

bool DeepStarFile::open(const std::string& path, std::string* error) {
    close();
    if (!map_.open(path, error)) return false;
    const auto b = map_.bytes();
    const std::uint8_t* p = b.data();
    auto bad = [&](const char* what) {
        map_.close();
        return Fail(error, path, what);
    };
    if (b.size() < kStarHeader || std::memcmp(p, "CELESDSK", 8) != 0)
        return bad("深い星のファイルではありません");
    if (U32(p + 8) != 1) return bad("この版の深い星のファイルは読めません");
    const std::uint64_t recordsAt = U32(p + 12);
    epoch_ = F64(p + 16);
    bands_ = U32(p + 24);
    cells_ = U32(p + 28);
    numbered_ = U32(p + 32);
    plain_ = U32(p + 36);
    names_ = U32(p + 48);
    if (U32(p + 40) != kNumberedSize || U32(p + 44) != kPlainSize) return bad("記録の大きさが違います");
    if (!std::isfinite(epoch_) || epoch_ < 1000 || epoch_ > 3000) return bad("元期が読めません");
    if (bands_ == 0 || bands_ > 3600 || cells_ < bands_ || cells_ > 10'000'000 || names_ > 1000)
        return bad("表の大きさが壊れています");
    namesAt_ = kStarHeader;
    bandsAt_ = namesAt_ + 4 * std::size_t(names_);
    cellsAt_ = bandsAt_ + 4 * std::size_t(bands_);
    const std::uint64_t tablesEnd = cellsAt_ + 8 * (std::uint64_t(cells_) + 1);
    if (tablesEnd != recordsAt || recordsAt > b.size()) return bad("表の位置が壊れています");
    numberedAt_ = recordsAt;
    plainAt_ = numberedAt_ + std::uint64_t(numbered_) * kNumberedSize;
    if (plainAt_ + std::uint64_t(plain_) * kPlainSize != b.size())
        return bad("星の数とファイルの長さが合いません");
    // Bands: first cells in order, the first at 0.
    std::uint32_t prev = 0;
    for (std::uint32_t i = 0; i < bands_; ++i) {
        const std::uint32_t first = U32(p + bandsAt_ + 4 * std::size_t(i));
        if ((i == 0 && first != 0) || first < prev || first >= cells_) return bad("帯の表が壊れています");
        if (i > 0 && first == prev) return bad("帯の表が壊れています");
        prev = first;
    }
    // Cells: starts never decrease and end at the counts.
    std::uint32_t pn = 0, pp = 0;
    for (std::uint32_t i = 0; i <= cells_; ++i) {
        const std::uint32_t n = U32(p + cellsAt_ + 8 * std::size_t(i));
        const std::uint32_t q = U32(p + cellsAt_ + 8 * std::size_t(i) + 4);
        if (n < pn || q < pp || n > numbered_ || q > plain_ || (i == 0 && (n || q)))
            return bad("区画の表が壊れています");
        pn = n;
        pp = q;
    }
    if (pn != numbered_ || pp != plain_) return bad("区画の表が壊れています");
    return true;
}

void DeepStarFile::close() {
    map_.close();
    bands_ = cells_ = numbered_ = plain_ = names_ = 0;
}

void DeepStarFile::cellBounds(std::uint32_t cell, double& west, double& width, double& south) const {
    const std::uint8_t* p = map_.bytes().data();
    // The band holding the cell: the last band whose first cell is at or before it.
    std::uint32_t lo = 0, hi = bands_;
    while (hi - lo > 1) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (U32(p + bandsAt_ + 4 * std::size_t(mid)) <= cell)
            lo = mid;
        else
            hi = mid;
    }
    const std::uint32_t first = U32(p + bandsAt_ + 4 * std::size_t(lo));
    const std::uint32_t end = lo + 1 < bands_ ? U32(p + bandsAt_ + 4 * std::size_t(lo + 1)) : cells_;
    const double height = kPi / bands_;
    width = kTwoPi / (end - first);
    west = (cell - first) * width;
    south = -kHalfPi + lo * height;
}

DeepStar DeepStarFile::decode(std::uint32_t cell, const std::uint8_t* r, bool numbered) const {
    double west, width, south;
    cellBounds(cell, west, width, south);
    return decodeIn(west, width, south, r, numbered);
}

DeepStar DeepStarFile::decodeIn(double west, double width, double south, const std::uint8_t* r,
                                bool numbered) const {
    DeepStar s;
    s.ra = west + (U16(r) + 0.5) / 65536.0 * width;
    s.dec = south + (U16(r + 2) + 0.5) / 65536.0 * (kPi / bands_);
    s.pmRa = I16(r + 4) * kMasToRad;
    s.pmDec = I16(r + 6) * kMasToRad;
    s.magnitude = r[8] / 20.0 - 2.0;
    s.bv = r[9] / 50.0 - 0.5;
    Abbreviation(map_.bytes(), namesAt_, names_, r[10], s.constellation);
    if (numbered) {
        s.hip = static_cast<int>(U24(r + 11));
        s.hd = static_cast<int>(U24(r + 14));
    }
    return s;
}

void DeepStarFile::forEach(const SkyCap& cap, double limit,
                           const std::function<bool(const DeepStar&)>& visit) const {
    if (!isOpen()) return;
    const std::uint8_t* p = map_.bytes().data();
    double south, north, halfRa;
    CapSpan(cap, south, north, halfRa);
    const double height = kPi / bands_;
    const int b0 = std::clamp(static_cast<int>(std::floor((south + kHalfPi) / height)), 0, int(bands_) - 1);
    const int b1 = std::clamp(static_cast<int>(std::floor((north + kHalfPi) / height)), 0, int(bands_) - 1);
    // A magnitude byte at or under this is within the limit.
    const int limitByte = static_cast<int>(std::floor((limit + 2.0) * 20.0 + 1e-6));
    // The cap's box in the cell's own units, so a star outside it is passed over before decoding.
    const double raUnit = 65536.0, decUnit = 65536.0 / height;
    for (int band = b0; band <= b1; ++band) {
        const std::uint32_t first = U32(p + bandsAt_ + 4 * std::size_t(band));
        const std::uint32_t end =
            band + 1 < int(bands_) ? U32(p + bandsAt_ + 4 * std::size_t(band + 1)) : cells_;
        const std::uint32_t n = end - first;
        const double width = kTwoPi / n;
        const double bandSouth = -kHalfPi + band * height;
        const double decLo = (south - bandSouth) * decUnit - 1, decHi = (north - bandSouth) * decUnit + 1;
        auto visitCell = [&](std::uint32_t index) {
            const std::uint32_t cell = first + index;
            const double west = index * width;
            // Right ascension offsets of the cap's edges from this cell's west edge, in units.
            const double raLo =
                halfRa >= kPi ? -1e18 : (std::remainder(cap.ra - halfRa - west, kTwoPi)) / width * raUnit - 1;
            const double raHi = halfRa >= kPi ? 1e18 : raLo + 2 * halfRa / width * raUnit + 2;
            const std::uint8_t* row = p + cellsAt_ + 8 * std::size_t(cell);
            for (int part = 0; part < 2; ++part) {
                const std::uint32_t from = U32(row + 4 * part), to = U32(row + 8 + 4 * part);
                const std::size_t size = part == 0 ? kNumberedSize : kPlainSize;
                const std::size_t at = part == 0 ? numberedAt_ : plainAt_;
                for (std::uint32_t i = from; i < to; ++i) {
                    const std::uint8_t* r = p + at + size * i;
                    if (r[8] > limitByte) break;  // brightest first: the rest are fainter
                    const double d = U16(r + 2), a = U16(r);
                    if (d < decLo || d > decHi) continue;
                    // The box may wrap past the cell's east edge into the next turn.
                    if (!(a >= raLo && a <= raHi) &&
                        !(a + kTwoPi / width * raUnit >= raLo && a + kTwoPi / width * raUnit <= raHi))
                        continue;
                    if (!visit(decodeIn(west, width, bandSouth, r, part == 0))) return false;
                }
            }
            return true;
        };
        if (halfRa >= kPi || n == 1) {
            for (std::uint32_t c = 0; c < n; ++c)
                if (!visitCell(c)) return;
            continue;
        }
        int c0 = static_cast<int>(std::floor((cap.ra - halfRa) / width));
        int c1 = static_cast<int>(std::floor((cap.ra + halfRa) / width));
        if (c1 - c0 + 1 >= int(n)) {
            c0 = 0;
            c1 = int(n) - 1;
        }
        for (int c = c0; c <= c1; ++c) {
            const int wrapped = ((c % int(n)) + int(n)) % int(n);
            if (!visitCell(std::uint32_t(wrapped))) return;
        }
    }
}

std::optional<DeepStar> DeepStarFile::findNumber(int hip, int hd) const {
    if (!isOpen() || (hip <= 0 && hd <= 0)) return std::nullopt;
    const std::uint8_t* p = map_.bytes().data();
    std::uint32_t cell = 0;
    for (std::uint32_t i = 0; i < numbered_; ++i) {
        while (cell < cells_ && U32(p + cellsAt_ + 8 * std::size_t(cell + 1)) <= i) ++cell;
        const std::uint8_t* r = p + numberedAt_ + kNumberedSize * std::size_t(i);
        if ((hip > 0 && int(U24(r + 11)) == hip) || (hd > 0 && int(U24(r + 14)) == hd))
            return decode(cell, r, true);
    }
    return std::nullopt;
}

std::optional<DeepStar> DeepStarFile::findHip(int hip) const {
    return findNumber(hip, 0);
}

std::optional<DeepStar> DeepStarFile::findHd(int hd) const {
    return findNumber(0, hd);
}

// ---- OpenNGC objects ----

bool DeepObjectFile::open(const std::string& path, std::string* error) {
    close();
    if (!map_.open(path, error)) return false;
    const auto b = map_.bytes();
    const std::uint8_t* p = b.data();
    auto bad = [&](const char* what) {
        map_.close();
        return Fail(error, path, what);
    };
    if (b.size() < kObjectHeader || std::memcmp(p, "CELESNGC", 8) != 0)
        return bad("星雲星団のファイルではありません");
    if (U32(p + 8) != 1) return bad("この版の星雲星団のファイルは読めません");
    const std::uint64_t recordsAt = U32(p + 12);
    epoch_ = F64(p + 16);
    count_ = U32(p + 24);
    names_ = U32(p + 32);
    if (U32(p + 28) != kObjectSize) return bad("記録の大きさが違います");
    if (!std::isfinite(epoch_) || epoch_ < 1000 || epoch_ > 3000) return bad("元期が読めません");
    if (names_ > 1000) return bad("表の大きさが壊れています");
    namesAt_ = kObjectHeader;
    recordsAt_ = recordsAt;
    if (recordsAt != namesAt_ + 4 * std::uint64_t(names_) ||
        recordsAt + std::uint64_t(count_) * kObjectSize != b.size())
        return bad("天体の数とファイルの長さが合いません");
    int prev = INT32_MIN;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const int dec = declinationAt(i);
        if (dec < prev || dec < -900'000'000 || dec > 900'000'000) return bad("赤緯の順が壊れています");
        prev = dec;
    }
    return true;
}

void DeepObjectFile::close() {
    map_.close();
    count_ = names_ = 0;
}

int DeepObjectFile::declinationAt(std::uint32_t index) const {
    return static_cast<std::int32_t>(
        U32(map_.bytes().data() + recordsAt_ + kObjectSize * std::size_t(index) + 4));
}

DeepObject DeepObjectFile::at(std::uint32_t index) const {
    const std::uint8_t* r = map_.bytes().data() + recordsAt_ + kObjectSize * std::size_t(index);
    DeepObject o;
    o.ra = U32(r) * kUnitDegToRad;
    o.dec = static_cast<std::int32_t>(U32(r + 4)) * kUnitDegToRad;
    o.type = static_cast<DeepObjectType>(r[8]);
    Abbreviation(map_.bytes(), namesAt_, names_, r[9], o.constellation);
    if (const int m = I16(r + 10); m != -32768) o.magnitude = m / 100.0;
    o.majorArcmin = U16(r + 12) / 10.0;
    o.minorArcmin = U16(r + 14) / 10.0;
    if (const int pa = U16(r + 16); pa != 65535) o.positionAngle = pa * kDegToRad;
    const char* text = reinterpret_cast<const char*>(r + 18);
    std::size_t n = 0;
    while (n < 14 && text[n] >= 0x20 && text[n] < 0x7F) ++n;
    o.designation.assign(text, n);
    return o;
}

void DeepObjectFile::forEach(const SkyCap& cap, const std::function<bool(const DeepObject&)>& visit) const {
    if (!isOpen()) return;
    double south, north, halfRa;
    CapSpan(cap, south, north, halfRa);
    const int lo = static_cast<int>(std::floor(std::max(-kHalfPi, south) * kRadToDeg * 1e7));
    const int hi = static_cast<int>(std::ceil(std::min(kHalfPi, north) * kRadToDeg * 1e7));
    std::uint32_t a = 0, b = count_;
    while (a < b) {  // the first record at or above the span's south edge
        const std::uint32_t mid = a + (b - a) / 2;
        if (declinationAt(mid) < lo)
            a = mid + 1;
        else
            b = mid;
    }
    for (std::uint32_t i = a; i < count_ && declinationAt(i) <= hi; ++i) {
        if (halfRa < kPi) {
            const double ra =
                U32(map_.bytes().data() + recordsAt_ + kObjectSize * std::size_t(i)) * kUnitDegToRad;
            double d = std::fabs(std::remainder(ra - cap.ra, kTwoPi));
            if (d > halfRa) continue;
        }
        if (!visit(at(i))) return;
    }
}

std::optional<DeepObject> DeepObjectFile::find(std::string_view designation) const {
    if (!isOpen() || designation.empty() || designation.size() > 14) return std::nullopt;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const char* text = reinterpret_cast<const char*>(map_.bytes().data() + recordsAt_ +
                                                         kObjectSize * std::size_t(i) + 18);
        std::size_t n = 0;
        while (n < 14 && text[n] != 0) ++n;
        if (n != designation.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < n && same; ++k)
            same = std::toupper(static_cast<unsigned char>(text[k])) ==
                   std::toupper(static_cast<unsigned char>(designation[k]));
        if (same) return at(i);
    }
    return std::nullopt;
}

std::string NormalisedNgcDesignation(std::string_view typed) {
    std::string t;
    for (char c : typed)
        if (c != ' ' && c != '\t') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string prefix;
    std::size_t at = 0;
    if (t.rfind("NGC", 0) == 0) {
        prefix = "NGC";
        at = 3;
    } else if (t.rfind("IC", 0) == 0) {
        prefix = "IC";
        at = 2;
    } else if (t.rfind("N", 0) == 0) {
        prefix = "NGC";
        at = 1;
    } else {
        return {};
    }
    std::size_t digits = at;
    while (digits < t.size() && std::isdigit(static_cast<unsigned char>(t[digits]))) ++digits;
    if (digits == at || digits - at > 5) return {};
    // Leading zeros are not written ("NGC 0891" is "NGC 891").
    std::size_t nz = at;
    while (nz + 1 < digits && t[nz] == '0') ++nz;
    return prefix + " " + t.substr(nz);
}

}  // namespace celes
