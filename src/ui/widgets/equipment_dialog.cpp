#include "ui/widgets/equipment_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "skydata/text_codec.h"

namespace celes {

namespace {

QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString NumberText(double v) {
    return QString::number(v, 'g', 6);
}

}  // namespace

EquipmentDialog::EquipmentDialog(const EquipmentList& list, QWidget* parent)
    : DialogShell(QString::fromUtf8("機材と視野"), parent), list_(list) {
    items_ = new QListWidget;
    items_->setMinimumHeight(80);
    body()->addWidget(new QLabel(QString::fromUtf8("チェックした視野を表示します")));
    body()->addWidget(items_, 1);

    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    kind_ = new QComboBox;
    for (int k = 0; k < kEquipmentKindCount; ++k)
        kind_->addItem(QString::fromUtf8(EquipmentKindCaption(static_cast<EquipmentKind>(k))));
    form->addRow(QString::fromUtf8("種類"), kind_);
    name_ = new QLineEdit;
    form->addRow(QString::fromUtf8("名前"), name_);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        captions_[i] = new QLabel;
        values_[i] = new QLineEdit;
        values_[i]->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        form->addRow(captions_[i], values_[i]);
    }
    body()->addLayout(form);

    add_ = new QPushButton(QString::fromUtf8("追加"));
    change_ = new QPushButton(QString::fromUtf8("変更"));
    remove_ = new QPushButton(QString::fromUtf8("削除"));
    auto* row = new QHBoxLayout;
    row->addWidget(add_);
    row->addWidget(change_);
    row->addWidget(remove_);
    body()->addLayout(row);
    addOkCancel();

    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { showKind(); });
    connect(items_, &QListWidget::currentRowChanged, this, [this](int r) { showItem(r); });
    connect(items_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_) return;
        const int r = items_->row(item);
        list_.choose(static_cast<std::size_t>(r), item->checkState() == Qt::Checked);
        showList(r);  // a telescope chosen leaves the others
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        std::optional<EquipmentItem> item = typed();
        if (!item) return;
        if (std::optional<std::string> problem = list_.add(*item)) return refuse(name_, Text(*problem));
        showList(static_cast<int>(list_.items().size()) - 1);
    });
    connect(change_, &QPushButton::clicked, this, [this] {
        const int r = items_->currentRow();
        if (r < 0) return;
        std::optional<EquipmentItem> item = typed();
        if (!item) return;
        item->chosen = list_.items()[static_cast<std::size_t>(r)].chosen;
        if (std::optional<std::string> problem = list_.change(static_cast<std::size_t>(r), *item))
            return refuse(name_, Text(*problem));
        showList(r);
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        const int r = items_->currentRow();
        if (r < 0 || !list_.remove(static_cast<std::size_t>(r))) return;
        showList(std::min(r, static_cast<int>(list_.items().size()) - 1));
    });
    showList(list_.empty() ? -1 : 0);
}

void EquipmentDialog::showList(int select) {
    filling_ = true;
    items_->clear();
    for (const EquipmentItem& item : list_.items()) {
        const std::string caption =
            std::string("[") + EquipmentKindCaption(item.kind) + "] " + cp932ToUtf8(item.name);
        auto* row = new QListWidgetItem(Text(caption), items_);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(item.chosen ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    items_->setCurrentRow(select);
    showItem(select);
}

void EquipmentDialog::showItem(int row) {
    change_->setEnabled(row >= 0);
    remove_->setEnabled(row >= 0);
    if (row < 0 || row >= static_cast<int>(list_.items().size())) return;
    const EquipmentItem& item = list_.items()[static_cast<std::size_t>(row)];
    kind_->setCurrentIndex(static_cast<int>(item.kind));
    name_->setText(Text(cp932ToUtf8(item.name)));
    const std::size_t n = EquipmentValuesOf(item.kind).size();
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i]->setText(i < n ? NumberText(item.values[i]) : "");
    showKind();
}

void EquipmentDialog::showKind() {
    const auto values = EquipmentValuesOf(static_cast<EquipmentKind>(kind_->currentIndex()));
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const bool used = i < values.size();
        captions_[i]->setText(used ? QString::fromUtf8(values[i].caption) : QString());
        captions_[i]->setVisible(used);
        values_[i]->setVisible(used);
    }
}

std::optional<EquipmentItem> EquipmentDialog::typed() {
    EquipmentItem item;
    item.kind = static_cast<EquipmentKind>(kind_->currentIndex());
    if (std::optional<std::string> problem = SetEquipmentName(item, name_->text().toStdString())) {
        refuse(name_, Text(*problem));
        return std::nullopt;
    }
    const std::size_t n = EquipmentValuesOf(item.kind).size();
    for (std::size_t i = 0; i < n; ++i) {
        if (std::optional<std::string> problem =
                SetEquipmentValue(item, static_cast<int>(i), values_[i]->text().toStdString())) {
            refuse(values_[i], Text(*problem));
            return std::nullopt;
        }
    }
    if (std::optional<std::string> problem = CheckEquipmentItem(item)) {
        refuse(values_[0], Text(*problem));
        return std::nullopt;
    }
    return item;
}

void EquipmentDialog::accept() {
    if (onAccepted) onAccepted(list_);
    DialogShell::accept();
}

}  // namespace celes
