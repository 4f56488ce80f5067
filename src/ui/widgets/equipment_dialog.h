#pragma once
// "機材と視野": the observer's telescopes, eyepieces, finders, cameras and Telrad. The list's check
// boxes choose what is drawn (and which telescope is in use); the fields below edit the selected
// item or a new one ("追加", "変更", "削除"). The widget binds controls to an EquipmentList copy,
// which checks every value; OK hands the list back.
#include <array>
#include <functional>

#include "ui/widgets/dialog_shell.h"
#include "userdata/equipment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace celes {

class EquipmentDialog : public DialogShell {
    Q_OBJECT
  public:
    EquipmentDialog(const EquipmentList& list, QWidget* parent = nullptr);

    // Called on OK with the edited list.
    std::function<void(const EquipmentList&)> onAccepted;

    const EquipmentList& list() const { return list_; }
    QListWidget* items() const { return items_; }
    QComboBox* kind() const { return kind_; }
    QLineEdit* name() const { return name_; }
    QLineEdit* value(int i) const { return values_[static_cast<std::size_t>(i)]; }
    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* removeButton() const { return remove_; }
    void accept() override;

  private:
    void showList(int select);
    void showItem(int row);
    void showKind();
    // The item the fields describe, or nothing after telling what is wrong.
    std::optional<EquipmentItem> typed();

    EquipmentList list_;
    QListWidget* items_;
    QComboBox* kind_;
    QLineEdit* name_;
    std::array<QLabel*, 3> captions_{};
    std::array<QLineEdit*, 3> values_{};
    QPushButton* add_;
    QPushButton* change_;
    QPushButton* remove_;
    bool filling_ = false;
};

}  // namespace celes
