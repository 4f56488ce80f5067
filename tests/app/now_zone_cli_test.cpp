// "Now" on the command line is Universal Time now plus the place's time difference, whatever time
// zone the machine itself is set to: each verb run without a time prints the same under UTC, Tokyo
// and New York.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

const char* const kZones[] = {"UTC", "Asia/Tokyo", "America/New_York"};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The verb's standard output (and, for a verb that writes a file, the file) under each zone. The
// first zone is run again at the end; when the clock has passed a minute's edge in between, the
// round is tried again so that only the zone can make a difference.
std::vector<std::string> RunUnderEachZone(const std::string& args, const std::string& outFile = "") {
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<std::string> outs;
        for (int i = 0; i <= 3; ++i) {
            const CliRun r = RunCeles(args, std::string("TZ=") + kZones[i % 3]);
            EXPECT_EQ(r.status, 0) << args << " under " << kZones[i % 3] << ": " << r.err;
            outs.push_back(r.out + (outFile.empty() ? std::string() : FileBytes(outFile)));
        }
        if (outs.front() == outs.back()) {
            outs.pop_back();
            return outs;
        }
    }
    ADD_FAILURE() << args << ": the same zone gave different output four times over";
    return {};
}

TEST(NowOnTheCommandLine, EveryVerbPrintsTheSameUnderEveryMachineZone) {
    const std::string where = " --lon 139:45 --lat 35:41 --tz 9";
    const std::string data = std::string(" --data ") + CELES_DATA_SOURCE_DIR;
    const std::string dir = testing::TempDir();
    const struct {
        std::string args;
        std::string outFile;
    } verbs[] = {
        {"find M42" + where + data, ""},
        {"above" + where + data, ""},
        {"today --days 2" + where, ""},
        {"night" + where + " --json", ""},
        {"altitude M42 -o '" + dir + "now_zone_altitude.svg'" + where + data, dir + "now_zone_altitude.svg"},
        {"render -o '" + dir + "now_zone_render.png' --size 160x160" + where + data,
         dir + "now_zone_render.png"},
    };
    for (const auto& v : verbs) {
        const std::vector<std::string> outs = RunUnderEachZone(v.args, v.outFile);
        ASSERT_EQ(outs.size(), 3u) << v.args;
        EXPECT_FALSE(outs[0].empty()) << v.args;
        EXPECT_EQ(outs[1], outs[0]) << v.args << "\nunder " << kZones[1] << " and " << kZones[0];
        EXPECT_EQ(outs[2], outs[0]) << v.args << "\nunder " << kZones[2] << " and " << kZones[0];
    }
}

// The instant itself: ephem's Universal Time is the clock's, and its local time is that plus --tz,
// under every zone (a few seconds allowed for the run).
TEST(NowOnTheCommandLine, EphemTakesUniversalTimeNowPlusTheTimeDifference) {
    for (const char* zone : kZones) {
        for (int tz : {9, -5, 0}) {
            const std::time_t before = std::time(nullptr);
            const CliRun r = RunCeles("ephem --tz " + std::to_string(tz), std::string("TZ=") + zone);
            const std::time_t after = std::time(nullptr);
            ASSERT_EQ(r.status, 0) << r.err;
            auto parse = [&](const char* label) -> std::time_t {
                const std::size_t at = r.out.find(label);
                if (at == std::string::npos) return -1;
                std::tm tm{};
                if (std::sscanf(r.out.c_str() + at + std::string(label).size(), " %d-%d-%d %d:%d:%d",
                                &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                                &tm.tm_sec) != 6)
                    return -1;
                tm.tm_year -= 1900;
                tm.tm_mon -= 1;
                return timegm(&tm);
            };
            const std::time_t ut = parse("\nUT ");
            const std::time_t local = parse("Local time");
            EXPECT_GE(ut, before - 1) << zone << " tz " << tz << "\n" << r.out;
            EXPECT_LE(ut, after + 1) << zone << " tz " << tz << "\n" << r.out;
            EXPECT_EQ(local - ut, tz * 3600) << zone << " tz " << tz << "\n" << r.out;
        }
    }
}

}  // namespace
