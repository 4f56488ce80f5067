// `celes mount-sim`'s fault options: a value that would mean nothing is refused at once instead of
// leaving a simulator that runs without the fault asked for.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"

namespace {

TEST(MountSimOptions, AHangUpThatCouldNeverHappenIsRefused) {
    for (const char* value : {"0", "0.5", "-1", "x", "''"}) {
        // A simulator that took the value would run until stopped: the timeout ends it as a failure.
        const CliRun r = RunCeles(std::string("mount-sim --tcp 0 --hang-up ") + value, "timeout 10");
        EXPECT_EQ(r.status, 2) << value << ": " << r.err;
        EXPECT_NE(r.err.find("--hang-up"), std::string::npos) << value << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << value;
    }
    // A count from 1 is taken: the simulator listens and runs until it is stopped.
    const CliRun r = RunCeles("mount-sim --tcp 0 --hang-up 3", "timeout 1");
    EXPECT_EQ(r.status, 124) << r.err;
    EXPECT_EQ(r.out.rfind("tcp:127.0.0.1:", 0), 0u) << r.out;
}

}  // namespace
