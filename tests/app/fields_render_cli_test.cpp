// `celes render` with fields of view and the eyepiece's turn: option errors, fields named from the
// observer's equipment file, and the turn applied to the whole chart.
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;

struct RenderRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs `celes render` with its user folder under `dataHome`.
RenderRun Render(const fs::path& dataHome, const std::string& args) {
    const CliRun run =
        RunCeles("render " + args, "QT_QPA_PLATFORM=offscreen XDG_DATA_HOME='" + dataHome.string() + "'");
    return {run.status, run.out + run.err};
}

class FieldsRender : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("celes-fields-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "celes");
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string out(const std::string& name) const { return (folder_ / name).string(); }
    fs::path folder_;
};

constexpr const char* kChart =
    "--mode zoom --azimuth 180 --altitude 50 --zoom 100 --size 300x300 "
    "--local '2024-01-15 21:00' ";

TEST_F(FieldsRender, BadValuesAreRefusedNamingWhatIsWrong) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--turn sideways", "bad turn 'sideways'"},
        {"--eyepiece 25", "bad eyepiece '25'"},
        {"--eyepiece 25/200 --scope 400", "bad eyepiece '25/200'"},
        {"--eyepiece x/52 --scope 400", "bad eyepiece"},
        {"--camera 23.5x --scope 400", "bad camera '23.5x'"},
        {"--camera 23.5x15.6@400 --scope 400", "bad camera"},
        {"--eyepiece 25/52", "need --scope"},
        {"--camera 23.5x15.6", "need --scope"},
        {"--scope 10 --telrad", "--scope takes"},
        {"--field ''", "--field needs a name"},
        {"--field 'no such thing'", "no equipment named 'no such thing'"},
    };
    for (const auto& c : cases) {
        const RenderRun r = Render(folder_, std::string(kChart) + c.args + " -o " + out("x.png"));
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_FALSE(fs::exists(out("x.png"))) << c.args;
    }
}

TEST_F(FieldsRender, NamedFieldsComeFromTheEquipmentFileThroughItsTelescope) {
    // Shift-JIS for "鏡筒": the name of the telescope in use, given on the command line in UTF-8.
    std::ofstream(folder_ / "celes" / "観測機材.txt", std::ios::binary)
        << "telescope\t\x8b\xbe\x93\x9b\t100\t500\t0\n"
           "eyepiece\t20mm\t20\t50\t0\n";
    const RenderRun named =
        Render(folder_, std::string(kChart) + "--field 鏡筒 --field 20mm -o " + out("named.png"));
    ASSERT_EQ(named.status, 0) << named.output;
    const RenderRun given =
        Render(folder_, std::string(kChart) + "--eyepiece 20/50 --scope 500 -o " + out("given.png"));
    ASSERT_EQ(given.status, 0) << given.output;
    const RenderRun none = Render(folder_, std::string(kChart) + "-o " + out("none.png"));
    ASSERT_EQ(none.status, 0) << none.output;
    const QImage a(QString::fromStdString(out("named.png"))), b(QString::fromStdString(out("given.png"))),
        c(QString::fromStdString(out("none.png")));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b) << "the file's eyepiece through the named telescope is the same circle";
    EXPECT_NE(a, c);
    // An eyepiece without a telescope in use cannot be drawn.
    const RenderRun alone = Render(folder_, std::string(kChart) + "--field 20mm -o " + out("alone.png"));
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.output.find("needs a telescope"), std::string::npos) << alone.output;
}

TEST_F(FieldsRender, TurnsFlipTheWholeChartButNotItsText) {
    ASSERT_EQ(Render(folder_, std::string(kChart) + "--no-messier --colour bw -o " + out("n.png")).status, 0);
    ASSERT_EQ(
        Render(folder_, std::string(kChart) + "--no-messier --colour bw --turn mirror -o " + out("m.png"))
            .status,
        0);
    ASSERT_EQ(Render(folder_, std::string(kChart) + "--no-messier --colour bw --turn both -o " + out("b.png"))
                  .status,
              0);
    const QImage n(QString::fromStdString(out("n.png"))), m(QString::fromStdString(out("m.png"))),
        b(QString::fromStdString(out("b.png")));
    // Over the sky above the status texts each star pixel of the plain chart is
    // found at its flipped place, within the pixel a flip about W/2 may move it.
    const auto bright = [](const QImage& img, int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < img.width() && qGray(img.pixel(x + dx, y)) > 80) return true;
        return false;
    };
    int stars = 0, mirrored = 0, flipped = 0;
    for (int y = 30; y < 270; ++y)
        for (int x = 10; x < 290; ++x) {
            if (qGray(n.pixel(x, y)) <= 80) continue;
            ++stars;
            mirrored += bright(m, 300 - x, y);
            flipped += bright(b, x, 300 - y);
        }
    ASSERT_GT(stars, 20);
    EXPECT_GT(mirrored, stars * 9 / 10);
    EXPECT_GT(flipped, stars * 9 / 10);
}

}  // namespace
