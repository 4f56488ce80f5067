// The deep layers' readers over small files written here in the builder's layout: what they decode,
// which cells a cap reads, and that every damaged table is refused with the path named instead of
// being followed past the bytes present. The shipped files are checked against known stars.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "astro/time.h"
#include "skydata/deep_sky.h"

namespace celes {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutF64(Bytes& b, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct FixtureStar {
    std::uint32_t cell;
    std::uint16_t ra, dec;
    std::int16_t pmRa, pmDec;
    double magnitude, bv;
    std::uint8_t constellation;
    int hip = 0, hd = 0;
};

// Two bands of 90 degrees: the south one in 2 cells, the north one in 4.
Bytes StarFile(const std::vector<FixtureStar>& stars) {
    const std::vector<std::uint32_t> bandFirst = {0, 2};
    const std::uint32_t cells = 6;
    std::vector<Bytes> numbered(cells), plain(cells);
    std::uint32_t nn = 0, np = 0;
    for (const FixtureStar& s : stars) {
        Bytes r;
        Put16(r, s.ra);
        Put16(r, s.dec);
        Put16(r, static_cast<std::uint16_t>(s.pmRa));
        Put16(r, static_cast<std::uint16_t>(s.pmDec));
        r.push_back(static_cast<std::uint8_t>(std::lround((s.magnitude + 2) * 20)));
        r.push_back(static_cast<std::uint8_t>(std::lround((s.bv + 0.5) * 50)));
        r.push_back(s.constellation);
        if (s.hip || s.hd) {
            for (int i = 0; i < 3; ++i) r.push_back(static_cast<std::uint8_t>(s.hip >> (8 * i)));
            for (int i = 0; i < 3; ++i) r.push_back(static_cast<std::uint8_t>(s.hd >> (8 * i)));
            numbered[s.cell].insert(numbered[s.cell].end(), r.begin(), r.end());
            ++nn;
        } else {
            plain[s.cell].insert(plain[s.cell].end(), r.begin(), r.end());
            ++np;
        }
    }
    const char names[] = "And\0Cyg\0";
    const std::uint32_t headSize = 56 + 8 + 4 * 2 + 8 * (cells + 1);
    Bytes b = {'C', 'E', 'L', 'E', 'S', 'D', 'S', 'K'};
    Put32(b, 1);
    Put32(b, headSize);
    PutF64(b, 2000.0);
    for (std::uint32_t v : {2u, cells, nn, np, 17u, 11u, 2u, 0u}) Put32(b, v);
    b.insert(b.end(), names, names + 8);
    for (std::uint32_t f : bandFirst) Put32(b, f);
    std::uint32_t a = 0, c = 0;
    for (std::uint32_t i = 0; i <= cells; ++i) {
        Put32(b, a);
        Put32(b, c);
        if (i < cells) {
            a += static_cast<std::uint32_t>(numbered[i].size() / 17);
            c += static_cast<std::uint32_t>(plain[i].size() / 11);
        }
    }
    for (const Bytes& n : numbered) b.insert(b.end(), n.begin(), n.end());
    for (const Bytes& p : plain) b.insert(b.end(), p.begin(), p.end());
    return b;
}

std::string Write(const std::string& name, const Bytes& b) {
    const std::string path = testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path;
}

const std::vector<FixtureStar> kStars = {
    // Cell 3: north band (0..90 dec), second cell (90..180 ra). The middle of the cell: 135, 45.
    {3, 32768, 32768, 100, -200, 7.0, 0.66, 1, 1234, 5678},
    {3, 0, 0, 0, 0, 9.5, 1.5, 1},
    // Cell 0: south band, ra 0..180.
    {0, 16384, 100, 0, 0, 8.0, 0.0, 0, 0, 42},
};

TEST(DeepStarFile, DecodesPositionMotionMagnitudeColourAndNumbers) {
    DeepStarFile f;
    std::string error;
    ASSERT_TRUE(f.open(Write("deep_ok.dat", StarFile(kStars)), &error)) << error;
    EXPECT_EQ(f.starCount(), 3u);
    EXPECT_EQ(f.epoch(), 2000.0);
    std::vector<DeepStar> seen;
    // A small cap reads cell 3 and passes over its star in the corner, outside the cap's box.
    f.forEach({135 * kDegToRad, 45 * kDegToRad, 5 * kDegToRad}, 10.5, [&](const DeepStar& s) {
        seen.push_back(s);
        return true;
    });
    ASSERT_EQ(seen.size(), 1u);
    seen.clear();
    f.forEach({135 * kDegToRad, 45 * kDegToRad, 46 * kDegToRad}, 10.5, [&](const DeepStar& s) {
        if (s.ra > kHalfPi && s.ra < kPi) seen.push_back(s);  // cell 3's own
        return true;
    });
    ASSERT_EQ(seen.size(), 2u);  // numbered first
    const DeepStar& a = seen[0];
    EXPECT_NEAR(a.ra * kRadToDeg, 90 + (32768 + 0.5) / 65536 * 90, 1e-9);
    EXPECT_NEAR(a.dec * kRadToDeg, (32768 + 0.5) / 65536 * 90, 1e-9);
    EXPECT_NEAR(a.pmRa / kDegToRad * 3600e3, 100, 1e-6);
    EXPECT_NEAR(a.pmDec / kDegToRad * 3600e3, -200, 1e-6);
    EXPECT_DOUBLE_EQ(a.magnitude, 7.0);
    EXPECT_NEAR(a.bv, 0.66, 0.011);
    EXPECT_EQ(a.hip, 1234);
    EXPECT_EQ(a.hd, 5678);
    EXPECT_STREQ(a.constellation.data(), "Cyg");
    EXPECT_EQ(seen[1].hip, 0);
    EXPECT_DOUBLE_EQ(seen[1].magnitude, 9.5);

    // The magnitude limit stops each part at its first fainter star.
    int bright = 0;
    f.forEach({135 * kDegToRad, 45 * kDegToRad, 5 * kDegToRad}, 8.0,
              [&](const DeepStar&) { return ++bright, true; });
    EXPECT_EQ(bright, 1);

    // A cap over the south pole reads the whole south band, across right ascension 0.
    std::vector<int> hds;
    f.forEach({0.0, -80 * kDegToRad, 15 * kDegToRad}, 10.5, [&](const DeepStar& s) {
        hds.push_back(s.hd);
        return true;
    });
    EXPECT_EQ(hds, std::vector<int>{42});

    ASSERT_TRUE(f.findHip(1234));
    EXPECT_EQ(f.findHd(42)->hip, 0);
    EXPECT_EQ(f.findHd(42)->hd, 42);
    EXPECT_FALSE(f.findHip(42));
}

TEST(DeepStarFile, RefusesDamagedTablesAndNamesThePath) {
    const Bytes good = StarFile(kStars);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut short", Bytes(good.begin(), good.end() - 5)});
    cases.push_back({"one byte more", [&] {
                         Bytes b = good;
                         b.push_back(0);
                         return b;
                     }()});
    cases.push_back({"bad magic", [&] {
                         Bytes b = good;
                         b[0] = 'X';
                         return b;
                     }()});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 20)});
    cases.push_back({"star count too large", [&] {
                         Bytes b = good;
                         Set32(b, 32, 1000000);
                         return b;
                     }()});
    cases.push_back({"cells beyond the file", [&] {
                         Bytes b = good;
                         Set32(b, 28, 0x7FFFFFFF);
                         return b;
                     }()});
    cases.push_back({"band past the cells", [&] {
                         Bytes b = good;
                         Set32(b, 56 + 8 + 4, 9);
                         return b;
                     }()});
    // The fourth cell's numbered start runs backwards.
    cases.push_back({"cell starts out of order", [&] {
                         Bytes b = good;
                         Set32(b, 56 + 8 + 8 + 8 * 3, 5);
                         return b;
                     }()});
    for (const Case& c : cases) {
        const std::string path = Write("deep_bad.dat", c.bytes);
        DeepStarFile f;
        std::string error;
        EXPECT_FALSE(f.open(path, &error)) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(f.isOpen());
        int n = 0;
        f.forEach({0, 0, kPi}, 99, [&](const DeepStar&) { return ++n, true; });
        EXPECT_EQ(n, 0) << c.what;
    }
}

TEST(DeepStarFile, MissingOrFifoIsRefusedAtOnce) {
    DeepStarFile f;
    std::string error;
    EXPECT_FALSE(f.open(testing::TempDir() + "/no/such/deep.dat", &error));
    EXPECT_NE(error.find("deep.dat"), std::string::npos);
    const std::string fifo = testing::TempDir() + "/deep_test.fifo";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(f.open(fifo, &error));  // returns instead of waiting for a writer
    EXPECT_NE(error.find(fifo), std::string::npos);
    ::unlink(fifo.c_str());
}

Bytes ObjectFile(const std::vector<std::pair<std::string, int>>& objects) {  // designation, dec in 1e-7 deg
    Bytes b = {'C', 'E', 'L', 'E', 'S', 'N', 'G', 'C'};
    Put32(b, 1);
    Put32(b, 40 + 4);
    PutF64(b, 2000.0);
    for (std::uint32_t v : {std::uint32_t(objects.size()), 32u, 1u, 0u}) Put32(b, v);
    b.insert(b.end(), {'C', 'y', 'g', 0});
    for (const auto& [name, dec] : objects) {
        Put32(b, 3000000000u);  // 300 degrees
        Put32(b, static_cast<std::uint32_t>(dec));
        b.push_back(8);
        b.push_back(0);
        Put16(b, static_cast<std::uint16_t>(1081));
        Put16(b, 130);
        Put16(b, 30);
        Put16(b, 22);
        Bytes text(14, 0);
        std::memcpy(text.data(), name.data(), name.size());
        b.insert(b.end(), text.begin(), text.end());
    }
    return b;
}

TEST(DeepObjectFile, FindsByDesignationAndReadsOnlyTheDeclinationSpan) {
    DeepObjectFile f;
    std::string error;
    ASSERT_TRUE(
        f.open(Write("ngc_ok.dat", ObjectFile({{"IC 1396", -100000000}, {"NGC 891", 420000000}})), &error))
        << error;
    const auto o = f.find("ngc 891");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->designation, "NGC 891");
    EXPECT_EQ(o->type, DeepObjectType::Galaxy);
    EXPECT_NEAR(*o->magnitude, 10.81, 1e-9);
    EXPECT_NEAR(o->majorArcmin, 13.0, 1e-9);
    EXPECT_NEAR(o->minorArcmin, 3.0, 1e-9);
    EXPECT_NEAR(*o->positionAngle * kRadToDeg, 22, 1e-9);
    EXPECT_NEAR(o->dec * kRadToDeg, 42.0, 1e-9);
    EXPECT_NEAR(o->ra * kRadToDeg, 300.0, 1e-9);
    std::vector<std::string> seen;
    f.forEach({300 * kDegToRad, 40 * kDegToRad, 5 * kDegToRad}, [&](const DeepObject& d) {
        seen.push_back(d.designation);
        return true;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"NGC 891"});

    // Out of declination order, or a count beyond the bytes: refused.
    Bytes unordered = ObjectFile({{"NGC 891", 420000000}, {"IC 1396", -100000000}});
    EXPECT_FALSE(f.open(Write("ngc_bad.dat", unordered), &error));
    Bytes counted = ObjectFile({{"NGC 891", 420000000}});
    Set32(counted, 24, 2);
    EXPECT_FALSE(f.open(Write("ngc_bad.dat", counted), &error));
    EXPECT_NE(error.find("ngc_bad.dat"), std::string::npos);
}

TEST(DeepSky, TypedDesignationsTakeTheFilesForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"NGC 891", "NGC 891"},
        {"N891", "NGC 891"},
        {"ngc0891", "NGC 891"},
        {"IC 1396", "IC 1396"},
        {"ic1396", "IC 1396"},
        {"NGC 7000A", "NGC 7000A"},
        {"M42", ""},
        {"N", ""},
        {"HIP 1", ""},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(NormalisedNgcDesignation(typed), expected) << typed;
}

// The shipped files against stars and objects whose J2000 places are well known.
TEST(DeepSky, ShippedFilesHoldKnownStarsAtTheirPlaces) {
    const std::string data = CELES_DATA_SOURCE_DIR;
    DeepStarFile stars;
    std::string error;
    ASSERT_TRUE(stars.open(data + "/" + kDeepStarFile, &error)) << error;
    EXPECT_GT(stars.starCount(), 500000u);
    const auto hip1 = stars.findHip(1);  // HD 224700: 0h00m00.22s +01 05' 20.4"
    ASSERT_TRUE(hip1);
    EXPECT_EQ(hip1->hd, 224700);
    EXPECT_NEAR(hip1->ra * kRadToDeg * 3600, 0.22 * 15, 1.0);
    EXPECT_NEAR(hip1->dec * kRadToDeg * 3600, 3600 + 5 * 60 + 20.4, 1.0);
    EXPECT_NEAR(hip1->magnitude, 9.1, 0.1);
    EXPECT_STREQ(hip1->constellation.data(), "Psc");

    DeepObjectFile objects;
    ASSERT_TRUE(objects.open(data + "/" + kDeepObjectFile, &error)) << error;
    const auto ngc891 = objects.find("NGC 891");  // 2h22m33s +42 20' 57"
    ASSERT_TRUE(ngc891);
    EXPECT_NEAR(ngc891->ra * kRadToDeg, (2 + 22 / 60.0 + 33 / 3600.0) * 15, 0.01);
    EXPECT_NEAR(ngc891->dec * kRadToDeg, 42 + 20 / 60.0 + 57 / 3600.0, 0.01);
    EXPECT_STREQ(ngc891->constellation.data(), "And");
    EXPECT_FALSE(objects.find("NGC 7000"));  // in celes.dat, so not here
}

}  // namespace
}  // namespace celes
