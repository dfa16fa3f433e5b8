/*
 * Keeps the show's colour bytes, the three bars, the switch and the painted backgrounds in step,
 * with the show image as the one source of truth. An operator's change is first stored in the
 * image, then SetColorAll reads everything back from there, tints the group and hands the window
 * its colour. Code that changes the colour bytes directly must call SetColorAll itself to make
 * them visible.
 */
#include "console/ColorGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

#include "show/ShowImage.h"
#include "console/ColorShape.h"

namespace {

QScrollBar* colourBar(QWidget* parent, const char* name, const QString& hint) {
    auto* b = new QScrollBar(Qt::Vertical, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(0, 255);
    b->setPageStep(30);
    // Only a starting position: nothing is connected yet, so it does not reach the show image.
    b->setValue(180);
    b->setToolTip(hint);
    b->setInvertedAppearance(true);  // up is brighter
    b->setMinimumHeight(140);
    return b;
}

ColorShape* swatch(QWidget* parent, const char* name, const QColor& c) {
    auto* s = new ColorShape(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setColor(c);
    s->setFixedSize(12, 12);
    return s;
}

}  // namespace

ColorGroup::ColorGroup(orv::ShowImage& image, std::function<void(const QColor&)> paintWindow, QWidget* parent)
    : QGroupBox(QStringLiteral("Цвет формы"), parent), image_(image), paintWindow_(std::move(paintWindow)) {
    setObjectName(QStringLiteral("GroupBoxColor"));
    // Needed for the tint: a child widget paints its palette's window colour only when it fills
    // its own background.
    setAutoFillBackground(true);
    ScrollBarRed = colourBar(this, "ScrollBarRed", QStringLiteral("Красная компонента цвета базовой формы"));
    ScrollBarGreen = colourBar(this, "ScrollBarGreen", QStringLiteral("Зеленая компонента цвета базовой формы"));
    ScrollBarBlue = colourBar(this, "ScrollBarBlue", QStringLiteral("Синяя компонента цвета базовой формы"));
    CheckBoxColorZamok = new QCheckBox(QStringLiteral("Вкл. цвет"), this);
    CheckBoxColorZamok->setObjectName(QStringLiteral("CheckBoxColorZamok"));
    CheckBoxColorZamok->setToolTip(QStringLiteral("Включить цвет"));
    CheckBoxColorZamok->setChecked(true);
    CheckBoxColorAvto = new QCheckBox(QStringLiteral("Менять цвет автоматически"), this);
    CheckBoxColorAvto->setObjectName(QStringLiteral("CheckBoxColorAvto"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    const struct {
        QScrollBar* bar;
        const char* top;
        QColor topColour;
        const char* bottom;
        QColor bottomColour;
    } columns[] = {
        {ScrollBarRed, "Shapewer", Qt::cyan, "ShapeRed", Qt::red},
        {ScrollBarGreen, "Shapetre", Qt::magenta, "Shapeqwe", Qt::green},
        {ScrollBarBlue, "Shaperty", Qt::yellow, "Shapegfd", Qt::blue},
    };
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(swatch(this, columns[i].top, columns[i].topColour), 0, i, Qt::AlignHCenter);
        grid->addWidget(columns[i].bar, 1, i, Qt::AlignHCenter);
        grid->addWidget(swatch(this, columns[i].bottom, columns[i].bottomColour), 2, i, Qt::AlignHCenter);
    }
    grid->addWidget(CheckBoxColorZamok, 3, 0, 1, 3);
    grid->addWidget(CheckBoxColorAvto, 4, 0, 1, 3);
    grid->setRowStretch(1, 1);

    // Builds one slot per bar. The byte index is captured by value because the slot outlives this
    // call, and the bars' range of 0 to 255 fits the byte.
    const auto store = [this](std::size_t byte) {
        return [this, byte](int v) {
            image_.set(byte, static_cast<std::uint8_t>(v));
            SetColorAll();
        };
    };
    connect(ScrollBarRed, &QScrollBar::valueChanged, this, store(orv::param::ColorRed));
    connect(ScrollBarGreen, &QScrollBar::valueChanged, this, store(orv::param::ColorGreen));
    connect(ScrollBarBlue, &QScrollBar::valueChanged, this, store(orv::param::ColorBlue));
    connect(CheckBoxColorZamok, &QCheckBox::toggled, this, [this](bool on) {
        image_.set(orv::param::ColorOn, on ? 1 : 0);
        SetColorAll();
    });
}

void ColorGroup::SetColorAll() {
    const auto& image = image_;
    const std::uint8_t on = image.get(orv::param::ColorOn);
    // A byte other than 0 or 1 leaves the box alone, because changing the box would emit toggled
    // and replace the byte with 0 or 1. Such a value still counts as on when the window is painted
    // below.
    if (on == 1) CheckBoxColorZamok->setChecked(true);
    if (on == 0) CheckBoxColorZamok->setChecked(false);
    // A bar that really moves emits valueChanged, which stores the same value and enters this
    // method again. That ends by itself, since setting an equal value emits nothing. A bar not yet
    // updated cannot overwrite its byte, because each slot writes only its own. The window may be
    // painted more than once on the way.
    ScrollBarRed->setValue(image.get(orv::param::ColorRed));
    ScrollBarGreen->setValue(image.get(orv::param::ColorGreen));
    ScrollBarBlue->setValue(image.get(orv::param::ColorBlue));

    const QColor mix(image.get(orv::param::ColorRed), image.get(orv::param::ColorGreen), image.get(orv::param::ColorBlue));
    // Sets the palette only for a new mix, which spares the group and its children a palette
    // change on each call.
    if (palette().color(QPalette::Window) != mix) {
        QPalette own = palette();
        own.setColor(QPalette::Window, mix);
        setPalette(own);
    }
    // Switched off, the window gets the application's standard colour, while the group itself goes
    // on showing the mix.
    paintWindow_(image.get(orv::param::ColorOn) != 0 ? mix : QApplication::palette().color(QPalette::Window));
}
