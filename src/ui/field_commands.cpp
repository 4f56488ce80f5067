#include "ui/field_commands.h"

#include <algorithm>

#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/navigator.h"
#include "view/celes_view.h"
#include "view/display_modes.h"

namespace celes {

FieldCommands::FieldCommands(CCelesView& view, const UserFiles& files, FieldHooks hooks)
    : view_(view), hooks_(std::move(hooks)), equipment_(LoadEquipment(files)) {
    for (const std::string& m : equipment_.messages)
        if (hooks_.failure) hooks_.failure(m);
    view_.layers().fields = equipment_.list.marks();
}

void FieldCommands::showMarks() {
    view_.layers().fields = equipment_.list.marks();
    view_.recompute();
}

void FieldCommands::apply(const EquipmentList& list) {
    equipment_.list = list;
    showMarks();
    if (const std::string failure = SaveEquipment(equipment_); !failure.empty() && hooks_.failure)
        hooks_.failure(failure);
}

ChartTurn FieldCommands::turn() const {
    return static_cast<ChartTurn>(view_.state().chartTurn);
}

void FieldCommands::setTurn(ChartTurn turn) {
    view_.state().chartTurn = +turn;
    view_.saveSettings();
    view_.recompute();
}

bool FieldCommands::fitZoom() {
    double extent = 0.0;
    for (const FieldMark& m : equipment_.list.marks()) extent = std::max(extent, FieldExtent(m));
    if (!(extent > 0.0)) {
        if (hooks_.caption) hooks_.caption(kNoFieldChosen);
        return false;
    }
    const int factor = ZoomFactorToFill(extent);
    if (view_.state().mode != ViewMode::Zoom) view_.command(ViewCommand::Zoom);
    view_.state().zoomFactor = factor;
    if (ZoomNavigator* nav = hooks_.navigator ? hooks_.navigator() : nullptr) nav->setZoom(factor);
    view_.saveSettings();
    view_.recompute();
    return true;
}

void FieldCommands::openDialog() {
    if (hooks_.openDialog) hooks_.openDialog();
}

void RegisterFieldCommands(CommandTable& table, FieldCommands& fields) {
    table.SetHandler(kCmdEquipment, [&fields] { fields.openDialog(); });
    table.SetHandler(kCmdFitField, [&fields] { fields.fitZoom(); });
    static constexpr std::pair<int, ChartTurn> kTurns[] = {{kCmdTurnNormal, ChartTurn::Normal},
                                                           {kCmdTurnMirrored, ChartTurn::Mirrored},
                                                           {kCmdTurnRotated, ChartTurn::Rotated},
                                                           {kCmdTurnBoth, ChartTurn::Both}};
    for (const auto& [id, turn] : kTurns) {
        table.SetHandler(id, [&fields, &table, id = id, turn = turn] {
            fields.setTurn(turn);
            table.Changed(id);
        });
        table.SetUpdate(id, [&fields, turn = turn](CommandState& s) { s.checked = fields.turn() == turn; });
    }
}

}  // namespace celes
