#include "effects/PicturesPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "controls/ControlState.h"

namespace {

struct PictureBox {
    const char* caption;
    const char* hintKey;  // the key named in the hint; nullptr: no hint
};

// The order is the picture numbering: index 0 is picture "1", index 8 the space bar and index 15
// "M". Moving a row would put a caption on another picture's box.
constexpr PictureBox Boxes[16] = {
    {"1", "1"},       {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"},
    {"6", nullptr},   {"7", "7"}, {"8", "8"}, {"==", "прбел"},
    {"Z", "Z"},       {"X", "X"}, {"C", "C"}, {"V", "V"}, {"B", "B"},
    {"N", "N"},       {"M", "M"},
};

}  // namespace


PicturesPage::PicturesPage(std::array<orv::Flag, 16>& pictureStates, orv::Flag& keyboard, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetSttica"));
    GroupBoxChasers = new QGroupBox(QStringLiteral(" Статические картинки "), this);
    GroupBoxChasers->setObjectName(QStringLiteral("GroupBoxChasers"));
    GroupBoxChasers->setStyleSheet(QStringLiteral("QCheckBox { spacing: 1px; }"));
    auto* grid = new QGridLayout(GroupBoxChasers);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(2);
    for (int k = 0; k < 16; ++k) {
        const PictureBox& b = Boxes[k];
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), GroupBoxChasers);
        box->setObjectName(QString::fromStdString(pictureControlName(k)));
        if (b.hintKey)
            box->setToolTip(QStringLiteral("Запрограммированая статическая картинка - Горячая кнопка =") +
                            QString::fromUtf8(b.hintKey) + QStringLiteral("= "));
        pictures[static_cast<std::size_t>(k)] = box;
        grid->addWidget(box, k / 8, k % 8);
        bindButton(box, pictureStates[static_cast<std::size_t>(k)]);
    }
    CheckBoxFlashOn = new QCheckBox(QStringLiteral("Включить клавиатуру"), this);
    CheckBoxFlashOn->setObjectName(QStringLiteral("CheckBoxFlashOn"));
    CheckBoxFlashOn->setToolTip(QStringLiteral("Включить / Выключить флэш - кнопки клавиатуры"));
    bindButton(CheckBoxFlashOn, keyboard);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(GroupBoxChasers);
    layout->addWidget(CheckBoxFlashOn);
    layout->addStretch();
}
