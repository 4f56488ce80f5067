// `celes` without a verb: what it does with options it does not know and without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli_run.h"

namespace {

TEST(MainCli, UnknownOptionsGetTheUsageAndStatus2) {
    for (const char* args :
         {"--versoin", "--mode sideways", "--mode", "stray", "--command", "--command 3x", "--command -5"}) {
        // Without the checks these would try to open the window; no display makes that visible.
        const CliRun r = RunCeles(args, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        EXPECT_NE(r.err.find("usage: celes"), std::string::npos) << args << ": " << r.err;
    }
}

TEST(MainCli, NoDisplayIsOneLineAndAFailure) {
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                            "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:59999"}) {
        // A well-formed --command is taken, and the window is what then fails.
        const CliRun r = RunCeles("--mode zenith --command 32775", env);
        EXPECT_EQ(r.status, 1) << env << ": " << r.err;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << env << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << env << ": " << r.err;
    }
}

// Each verb that prints fails, with a message, when what it printed cannot reach standard output:
// a full disk or a closed stream. Before, these ended in success having written nothing.
TEST(MainCli, UnwritableStandardOutputIsAFailureWithAMessage) {
    const std::string data = std::string(" --data ") + CELES_DATA_SOURCE_DIR;
    const std::string verbs[] = {
        "ephem",
        "ephem --json",
        "night --date 2026-12-11",
        "night --json --days 3",
        "find M42" + data,
        "above --local '2026-01-15 21:00'" + data,
        "today --days 30",
        "catalog info " + std::string(CELES_DATA_SOURCE_DIR) + "/celes.dat",
        "render --help",
        "mount --help",
        "--help",
        "--version",
    };
    for (const std::string& verb : verbs) {
        const CliRun fine = RunCeles(verb);
        ASSERT_EQ(fine.status, 0) << verb << ": " << fine.err;
        ASSERT_FALSE(fine.out.empty()) << verb;
        for (const char* where : {"> /dev/full", ">&-"}) {
            const CliRun r = RunCeles(verb + " " + where);
            EXPECT_EQ(r.status, 1) << verb << " " << where << ": " << r.err;
            EXPECT_NE(r.err.find("cannot write standard output"), std::string::npos)
                << verb << " " << where << ": " << r.err;
        }
    }
}

// A chart written while standard output is closed goes into its own file only: the file never takes
// the place of the closed stream, and nothing printed lands in it.
TEST(MainCli, ClosedStandardOutputNeverLendsItsPlaceToAFile) {
    const std::string png = testing::TempDir() + "closed_stdout_chart.png";
    std::remove(png.c_str());
    const CliRun r = RunCeles("render --size 64x64 --data " + std::string(CELES_DATA_SOURCE_DIR) + " -o '" +
                              png + "' >&-");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
