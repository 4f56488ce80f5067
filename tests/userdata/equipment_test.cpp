#include "userdata/equipment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "astro/time.h"
#include "skydata/text_codec.h"
#include "temp_dir.h"

namespace celes {
namespace {

EquipmentItem Item(EquipmentKind kind, const char* name, double a, double b, double c = 0,
                   bool chosen = false) {
    EquipmentItem item;
    item.kind = kind;
    item.name = utf8ToCp932(name);
    item.values = {a, b, c};
    item.chosen = chosen;
    return item;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Equipment, TrueFieldsAndMagnificationThroughTheTelescopeInUse) {
    EquipmentList list = EquipmentList::Starter();
    // The starter list draws nothing until the observer chooses; the refractor is in use.
    EXPECT_TRUE(list.marks().empty());
    ASSERT_NE(list.telescope(), nullptr);
    EXPECT_EQ(list.telescope()->values[1], 400);
    for (std::size_t i = 0; i < list.items().size(); ++i)
        if (list.items()[i].kind != EquipmentKind::Telescope) list.choose(i, true);
    std::vector<FieldMark> marks = list.marks();
    ASSERT_EQ(marks.size(), 5u);
    // 25 mm 52 degrees at 400 mm: 16x, 3.25 degrees; 10 mm 68 degrees: 40x, 1.7 degrees.
    EXPECT_NEAR(marks[0].diameters.at(0) * kRadToDeg, 3.25, 1e-12);
    EXPECT_EQ(marks[0].label, "PL 25mm 16倍 3.3°");
    EXPECT_NEAR(marks[1].diameters.at(0) * kRadToDeg, 1.7, 1e-12);
    EXPECT_NEAR(marks[2].diameters.at(0) * kRadToDeg, 5.8, 1e-12);
    EXPECT_NEAR(marks[3].frameWidth, 2 * std::atan(23.5 / 800), 1e-12);
    EXPECT_NEAR(marks[3].frameHeight, 2 * std::atan(15.6 / 800), 1e-12);
    ASSERT_EQ(marks[4].diameters.size(), 3u);
    EXPECT_NEAR(marks[4].diameters[2] * kRadToDeg, 4.0, 1e-12);

    // Choosing the Newtonian leaves the refractor; the eyepieces follow it.
    ASSERT_TRUE(list.choose(1, true));
    EXPECT_FALSE(list.items()[0].chosen);
    marks = list.marks();
    EXPECT_NEAR(marks[0].diameters.at(0) * kRadToDeg, 52.0 * 25 / 1000, 1e-12);
    EXPECT_EQ(marks[0].label, "PL 25mm 40倍 1.3°");
    // Without a telescope in use only the finder and the Telrad stand.
    list.choose(1, false);
    EXPECT_EQ(list.marks().size(), 2u);
}

TEST(Equipment, BadValuesAreRefusedNamingTheField) {
    struct Case {
        EquipmentKind kind;
        int index;
        const char* text;
        const char* field;  // named in the message, or nullptr when taken
    };
    const Case cases[] = {
        {EquipmentKind::Telescope, 0, "80", nullptr},
        {EquipmentKind::Telescope, 1, "0", "焦点距離 (mm)"},
        {EquipmentKind::Telescope, 1, "1e400", "焦点距離 (mm)"},
        {EquipmentKind::Eyepiece, 0, "25.5", nullptr},
        {EquipmentKind::Eyepiece, 1, "abc", "見かけ視界 (°)"},
        {EquipmentKind::Eyepiece, 1, "52°", "見かけ視界 (°)"},
        {EquipmentKind::Eyepiece, 0, "", "焦点距離 (mm)"},
        {EquipmentKind::Finder, 1, "nan", "実視界 (°)"},
        {EquipmentKind::Camera, 1, "-3", "センサー高さ (mm)"},
        {EquipmentKind::Camera, 2, "-45", nullptr},
    };
    for (const Case& c : cases) {
        EquipmentItem item = Item(c.kind, "x", 1, 1);
        const auto before = item.values;
        const std::optional<std::string> problem = SetEquipmentValue(item, c.index, c.text);
        if (!c.field) {
            EXPECT_FALSE(problem) << c.text;
            continue;
        }
        ASSERT_TRUE(problem) << c.text;
        EXPECT_NE(problem->find(c.field), std::string::npos) << *problem;
        EXPECT_EQ(item.values, before) << "a refused value changes nothing";
    }
    EquipmentItem named = Item(EquipmentKind::Finder, "x", 8, 5.8);
    EXPECT_TRUE(SetEquipmentName(named, "  "));
    EXPECT_TRUE(SetEquipmentName(named, "a\tb"));
    EXPECT_TRUE(SetEquipmentName(named, "星😀"));  // Shift-JIS cannot hold it
    EXPECT_FALSE(SetEquipmentName(named, "7x50 ファインダー"));
    EXPECT_EQ(named.name, utf8ToCp932("7x50 ファインダー"));

    EquipmentList list;
    EXPECT_TRUE(list.add(Item(EquipmentKind::Eyepiece, "bad", 25, 300)));
    EXPECT_TRUE(list.add(Item(EquipmentKind::Telescope, "", 80, 400)));
    EXPECT_TRUE(list.empty());
    ASSERT_FALSE(list.add(Item(EquipmentKind::Eyepiece, "ok", 25, 52)));
    EXPECT_TRUE(list.change(0, Item(EquipmentKind::Eyepiece, "ok", 0, 52)));
    EXPECT_EQ(list.items()[0].values[0], 25) << "a refused change keeps the item";
    EXPECT_FALSE(list.remove(3));
    EXPECT_TRUE(list.remove(0));
    EXPECT_TRUE(list.empty());
}

TEST(Equipment, FileIsShiftJisWrittenWholeAndReadBack) {
    testing::TempDir dir;
    const UserFiles files(dir.folder() + "user/", dir.folder() + "data/");
    // No file: the starter items, and nothing written by a read.
    EquipmentFile f = LoadEquipment(files);
    EXPECT_EQ(f.list.items(), EquipmentList::Starter().items());
    EXPECT_FALSE(std::filesystem::exists(dir.folder() + "user/" + kEquipmentFileName));

    f.list.choose(2, true);
    ASSERT_FALSE(f.list.add(Item(EquipmentKind::Camera, "冷却CCD", 13.2, 8.8, -12.5, true)));
    ASSERT_EQ(SaveEquipment(f), "");
    const std::string path = dir.folder() + "user/" + kEquipmentFileName;
    const std::string bytes = ReadAll(path);
    EXPECT_NE(bytes.find(utf8ToCp932("冷却CCD") + "\t13.2\t8.8\t-12.5\t1\n"), std::string::npos);
    EXPECT_EQ(bytes.find("冷却"), std::string::npos) << "no UTF-8 in the file";
    EXPECT_EQ(LoadEquipment(files).list.items(), f.list.items());
}

TEST(Equipment, DamagedLinesAreToldAndTheFileKeptBeforeItIsWritten) {
    testing::TempDir dir;
    const UserFiles files(dir.folder(), dir.folder() + "data/");
    const std::string path = dir.folder() + kEquipmentFileName;
    const std::string text =
        "# mine\n"
        "eyepiece\tNagler\t13\t82\t1\n"
        "eyepiece\tBroken\t13\n"
        "camera\tX\t1e999\t3\t0\t0\n"
        "scope\tY\t80\t400\t1\n"
        "finder\tZ\t8\t5.8\t2\n"
        "finder\tW\t8\t99\t1\n";
    std::ofstream(path, std::ios::binary) << text;
    EquipmentFile f = LoadEquipment(files);
    ASSERT_EQ(f.list.items().size(), 1u);
    EXPECT_EQ(f.list.items()[0].name, "Nagler");
    ASSERT_EQ(f.messages.size(), 5u);
    EXPECT_EQ(f.messages[0].rfind(path + ":3: ", 0), 0u) << f.messages[0];
    EXPECT_NE(f.messages[4].find("実視界"), std::string::npos) << f.messages[4];
    ASSERT_EQ(SaveEquipment(f), "");
    EXPECT_EQ(ReadAll(path + ".damaged"), text);

    // A file that cannot be read as a file is never written over.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EquipmentFile g = LoadEquipment(files);
    EXPECT_FALSE(g.writable);
    ASSERT_EQ(g.messages.size(), 1u);
    EXPECT_NE(g.messages[0].find(path), std::string::npos);
    EXPECT_NE(SaveEquipment(g), "");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace celes
