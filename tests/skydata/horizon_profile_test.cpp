#include "skydata/horizon_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace celes {
namespace {

// The profile's own form and a Stellarium horizon list read alike; the altitude between points is
// interpolated, across north too.
TEST(HorizonProfile, ReadsBothFormsAndInterpolatesAcrossNorth) {
    const char* ours = "# trees to the north\n350 20\n10, 10\n\n180 5 ; the sea\n";
    const char* stellarium = "// polygonal horizon\n   350.0\t20.0\n10.0  10.0\n180.0 5.0\n";
    for (const char* text : {ours, stellarium}) {
        SCOPED_TRACE(text);
        std::string error;
        const auto p = ParseHorizonProfile(text, error);
        ASSERT_TRUE(p) << error;
        ASSERT_EQ(p->points().size(), 3u);
        const struct {
            double azimuth, altitude;
        } cases[] = {{0, 15}, {360, 15}, {350, 20}, {5, 12.5}, {-5, 17.5}, {95, 7.5}, {265, 12.5}};
        for (const auto& c : cases) EXPECT_NEAR(p->altitudeAt(c.azimuth), c.altitude, 1e-9) << c.azimuth;
    }
}

TEST(HorizonProfile, BadLinesAreNamedAndAMissingFileIsNoProfile) {
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"10 5\nten 5\n", "line 2"}, {"10\n", "line 1"}, {"10 95\n", "line 1"}, {"10 5 x\n", "line 1"}};
    for (const auto& b : bad) {
        std::string error;
        EXPECT_FALSE(ParseHorizonProfile(b.text, error)) << b.text;
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("celes-horizon-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    const auto missing = ReadHorizonProfile((folder / "none.txt").string(), error);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());
    // A folder under the file's name is refused with its path, never waited on.
    std::filesystem::create_directories(folder / "dir.txt");
    EXPECT_FALSE(ReadHorizonProfile((folder / "dir.txt").string(), error));
    EXPECT_NE(error.find("dir.txt"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace celes
