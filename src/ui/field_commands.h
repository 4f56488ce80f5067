#pragma once
// The fields of view and the eyepiece's turn as commands: "機材と視野..." (the equipment dialog,
// opened by the window layer), "視野に合わせる" (the zoom that makes the chosen fields fill the
// chart) and the four turns of the direction and zoom views. The equipment is read once when the
// module is made; every change the dialog hands back is written whole and drawn at once.
#include <functional>
#include <string>

#include "userdata/equipment.h"
#include "view/projection.h"

namespace celes {

class CCelesView;
class CommandTable;
class ZoomNavigator;

struct FieldHooks {
    std::function<void()> openDialog;                 // the equipment dialog
    std::function<ZoomNavigator*()> navigator;        // the zoom navigator, when it exists
    std::function<void(const std::string&)> caption;  // the view's transient caption
    std::function<void(const std::string&)> failure;  // told on standard error (and to the user)
};

inline constexpr const char* kNoFieldChosen = "表示する視野が選ばれていません";

class FieldCommands {
  public:
    // Reads the equipment file (problems go to `hooks.failure`) and hands its marks to the view.
    FieldCommands(CCelesView& view, const UserFiles& files, FieldHooks hooks);

    const EquipmentFile& equipment() const { return equipment_; }
    // The list the dialog hands back on OK: drawn at once and written to the file.
    void apply(const EquipmentList& list);

    ChartTurn turn() const;
    void setTurn(ChartTurn turn);
    // Enters the zoom view (when elsewhere) at the factor that fits the widest chosen field; false
    // with a caption when nothing is chosen.
    bool fitZoom();
    void openDialog();
    // The window layer's equipment dialog (made after the module).
    void setDialogOpener(std::function<void()> open) { hooks_.openDialog = std::move(open); }

  private:
    void showMarks();

    CCelesView& view_;
    FieldHooks hooks_;
    EquipmentFile equipment_;
};

// The rows: kCmdEquipment, kCmdFitField and the four kCmdTurn* rows.
void RegisterFieldCommands(CommandTable& table, FieldCommands& fields);

}  // namespace celes
