// The field rows through the command table: each row the table gives to the fields has its handler,
// a turn is stored and checked alone, and "視野に合わせる" zooms to the widest ticked field.
#include "ui/field_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "astro/time.h"
#include "fakes/memory_settings.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "view/celes_view.h"
#include "view/render_records.h"

namespace celes {
namespace {

TEST(FieldRows, TurnsAreStoredAndTheFitZoomFollowsTheTickedFields) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("celes_fields_ui_" + std::to_string(::getpid())))
            .string() +
        "/";
    std::filesystem::remove_all(folder);
    fakes::MemorySettings store;
    MemoryRecords records({}, {});
    CCelesView view(store, records, nullptr);
    view.resize(240, 320);
    FieldCommands fields(view, UserFiles(folder, folder + "data/"), {});
    CommandTable table;
    RegisterFieldCommands(table, fields);
    for (const CommandRow& row : CommandTable::Rows())
        if (row.owner == CommandOwner::Fields) {
            EXPECT_TRUE(table.HasHandler(row.id)) << row.id;
        }

    ASSERT_TRUE(table.Execute(kCmdTurnRotated));
    EXPECT_EQ(store.readInt("EYEPIECE", "TURN", -1), 2);
    EXPECT_EQ(view.state().chartTurn, 2);
    for (int id : {kCmdTurnNormal, kCmdTurnMirrored, kCmdTurnRotated, kCmdTurnBoth})
        EXPECT_EQ(table.State(id).checked, id == kCmdTurnRotated) << id;

    // Nothing ticked in the starter items: the view stays where it is.
    EXPECT_FALSE(fields.fitZoom());
    EXPECT_EQ(view.state().mode, ViewMode::Planisphere);
    // The finder (5.8 degrees) and the Telrad (4 degrees): the finder fills the chart.
    EquipmentList list = fields.equipment().list;
    for (std::size_t i = 0; i < list.items().size(); ++i)
        if (list.items()[i].kind == EquipmentKind::Finder || list.items()[i].kind == EquipmentKind::Telrad)
            list.choose(i, true);
    fields.apply(list);
    EXPECT_EQ(view.layers().fields.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder + kEquipmentFileName));
    ASSERT_TRUE(table.Execute(kCmdFitField));
    EXPECT_EQ(view.state().mode, ViewMode::Zoom);
    EXPECT_EQ(view.state().zoomFactor, ZoomFactorToFill(5.8 * kDegToRad));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace celes
