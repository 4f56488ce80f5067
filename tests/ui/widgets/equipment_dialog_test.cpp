// The equipment dialog and the field rows in the whole program: what the dialog refuses, what OK
// writes and draws, and the zoom "視野に合わせる" sets from it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "skydata/text_codec.h"
#include "ui/command_ids.h"
#include "ui/widgets/equipment_dialog.h"
#include "whole_program.h"

namespace celes {
namespace {

using test::WholeProgram;

TEST(EquipmentDialog, RefusesNamingTheFieldAndOkWritesAndDrawsTheChosenFields) {
    WholeProgram w;
    w.table().Execute(kCmdEquipment);
    w.settle();
    auto* d = w.frame.findChild<EquipmentDialog*>();
    ASSERT_NE(d, nullptr);
    const std::size_t starter = d->list().items().size();
    ASSERT_EQ(d->items()->count(), static_cast<int>(starter));

    // A new eyepiece with a focal length of 0 is refused, naming the field; nothing is added.
    d->kind()->setCurrentIndex(static_cast<int>(EquipmentKind::Eyepiece));
    d->name()->setText(QString::fromUtf8("ナグラー 13mm"));
    d->value(0)->setText("0");
    d->value(1)->setText("82");
    d->addButton()->click();
    ASSERT_NE(d->refusalBox(), nullptr);
    EXPECT_EQ(d->list().items().size(), starter);
    d->value(0)->setText("13");
    d->addButton()->click();
    ASSERT_EQ(d->list().items().size(), starter + 1);

    // The Telrad and the new eyepiece are ticked; the refractor stays in use.
    for (int r = 0; r < d->items()->count(); ++r) {
        const EquipmentKind kind = d->list().items()[static_cast<std::size_t>(r)].kind;
        if (kind == EquipmentKind::Telrad || r == static_cast<int>(starter))
            d->items()->item(r)->setCheckState(Qt::Checked);
    }
    EXPECT_TRUE(w.view->layers().fields.empty()) << "nothing is drawn before OK";
    d->accept();
    w.settle();
    ASSERT_EQ(w.view->layers().fields.size(), 2u);
    const std::string path = w.fields->equipment().readPath;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("eyepiece\t" + utf8ToCp932("ナグラー 13mm") + "\t13\t82\t1\n"),
              std::string::npos)
        << path;

    // The widest chosen field is the Telrad's 4 degrees: the zoom view at 405 tenths.
    w.table().Execute(kCmdFitField);
    w.settle();
    EXPECT_EQ(w.state().mode, ViewMode::Zoom);
    EXPECT_EQ(w.state().zoomFactor, ZoomFactorToFill(4.0 * kDegToRad));
    EXPECT_EQ(w.state().zoomFactor, 405);
}

}  // namespace
}  // namespace celes
