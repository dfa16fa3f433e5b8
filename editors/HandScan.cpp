/*
 * Turns the mouse position over a 256 by 256 field into a pair of levels. The field only passes on
 * raw positions; the form clamps them and sends presses and moves alike through calcMouse, which
 * applies the inversion and swap boxes. While the button is held, the levels go both to the output
 * and into the show image's current scene. Priority is a separate switch to the output, dropped
 * whenever the window's activation changes.
 */
#include "editors/HandScan.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int FieldLeft = 16, FieldTop = 16, Marker = 20;
constexpr auto relaxed = std::memory_order_relaxed;
}  // namespace

HandScanField::HandScanField(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ShapeXY"));
    setFixedSize(256, 256);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);  // a move without a button still shows X and Y
}

void HandScanField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(235, 235, 255));
    // A pattern brush paints just its lines, so the plain fill has to come first.
    p.fillRect(rect(), QBrush(QColor(150, 150, 200), Qt::DiagCrossPattern));
}

// The button is not passed on, so any of them starts a drag. Positions leave here unclamped.
void HandScanField::mousePressEvent(QMouseEvent* e) { emit pressed(e->position().toPoint()); }
void HandScanField::mouseMoveEvent(QMouseEvent* e) { emit moved(e->position().toPoint()); }
void HandScanField::mouseReleaseEvent(QMouseEvent*) { emit released(); }

THandScanForm::THandScanForm(orv::ShowImage& image, orv::OutputControls& controls, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      image_(image), controls_(controls), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("HandScanForm"));
    setWindowTitle(QStringLiteral("Ручное управление лучем сканера "));
    setFixedSize(289, 281);

    GroupBoxXY = new QGroupBox(QStringLiteral("Ручное управление лучем сканера "), this);
    GroupBoxXY->setObjectName(QStringLiteral("GroupBoxXY"));
    GroupBoxXY->setToolTip(QStringLiteral(
        "Положение курсора на поле воздействует на два канала, начиная с первой отметки в столбце =Выбор = "));
    GroupBoxXY->setGeometry(0, 0, 289, 281);
    ShapeCentr = new QLabel(this);
    ShapeCentr->setObjectName(QStringLiteral("ShapeCentr"));
    ShapeCentr->setFixedSize(Marker, Marker);
    ShapeCentr->setStyleSheet(QStringLiteral("background: yellow; border-radius: 10px;"));
    ShapeXY = new HandScanField(this);
    ShapeXY->move(FieldLeft, FieldTop);
    ShapeCentr->move(FieldLeft + 128 - Marker / 2, FieldTop + 128 - Marker / 2);
    // The field was created after the marker and would cover it without this.
    ShapeCentr->raise();
    // The marker lies over the field, so a press on it must fall through to the field to start a
    // drag.
    ShapeCentr->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The switches sit in the field's corners, within the window's fixed size.
    const auto box = [this](const char* name, const QString& text, const QString& hint, int x, int y) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoFillBackground(true);
        b->adjustSize();
        // A negative x or y means flush with the field's right or bottom edge. This needs the
        // final size, hence adjustSize first: a box 60 wide lands at 16 + 256 - 60 = 212.
        b->move(x < 0 ? FieldLeft + 256 - b->width() : x, y < 0 ? FieldTop + 256 - b->height() : y);
        return b;
    };
    CheckBoxX = box("CheckBoxX", QStringLiteral("X=255"), QStringLiteral("Инверсия по X"), FieldLeft, -1);
    CheckBoxY = box("CheckBoxY", QStringLiteral("Y=255"), QStringLiteral("Инверсия по Y"), FieldLeft, FieldTop);
    CheckBoxX_Y = box("CheckBoxX_Y", QStringLiteral("X<->Y"), QStringLiteral("Меняет местами координаты  X <> Y "), -1, FieldTop);
    CheckBoxManualArea = box("CheckBoxManualArea", QStringLiteral("Приоритет"), QStringLiteral("Управлять в любом режиме"), -1, -1);
    // calcMouse rewrites these two texts on every move; a fixed width keeps the boxes steady from
    // "X=0" to "X=255".
    CheckBoxX->setMinimumWidth(70);
    CheckBoxY->setMinimumWidth(70);
    CheckBoxX->resize(70, CheckBoxX->height());
    CheckBoxY->resize(70, CheckBoxY->height());

    connect(ShapeXY, &HandScanField::pressed, this, &THandScanForm::fieldPressed);
    connect(ShapeXY, &HandScanField::moved, this, &THandScanForm::fieldMoved);
    connect(ShapeXY, &HandScanField::released, this, &THandScanForm::fieldReleased);
    connect(CheckBoxManualArea, &QCheckBox::toggled, this,
            [this](bool on) {
                out_.handScanPriority(on);
            });
}

void THandScanForm::AreaItemClick() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(200, 200, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    // A drag left over from an earlier showing must not let plain moves write levels.
    held_ = false;
    show();
    raise();
    activateWindow();
}

void THandScanForm::priorityOff() {
    // Told directly because toggled stays silent when the box is already clear.
    out_.handScanPriority(false);
    CheckBoxManualArea->setChecked(false);
}

// Priority holds only while this window is active and the box is ticked.
void THandScanForm::changeEvent(QEvent* event) {
    // Sent on gaining as well as losing activation, so priority has to be ticked again after each
    // return to the window.
    if (event->type() == QEvent::ActivationChange) priorityOff();
    QWidget::changeEvent(event);
}

void THandScanForm::fieldPressed(QPoint at) {
    held_ = true;
    // Qt keeps sending moves from outside the field while a button is held, so -5 becomes 0 and
    // 300 becomes 255.
    mx_ = std::clamp(at.x(), 0, 255);
    my_ = std::clamp(at.y(), 0, 255);
    calcMouse();
}

void THandScanForm::fieldMoved(QPoint at) {
    mx_ = std::clamp(at.x(), 0, 255);
    my_ = std::clamp(at.y(), 0, 255);
    calcMouse();
}

// Without a held button only the two texts change and the pages refresh; nothing is written.
void THandScanForm::calcMouse() {
    const orv::HandLevels h = orv::handLevels(mx_, my_, {CheckBoxX->isChecked(), CheckBoxY->isChecked(), CheckBoxX_Y->isChecked()});
    CheckBoxX->setText(QStringLiteral("X=%1").arg(h.x));
    CheckBoxY->setText(QStringLiteral("Y=%1").arg(h.y));
    if (held_) {
        ShapeCentr->move(mx_ + Marker / 2 + FieldLeft - 19, my_ + Marker / 2 + FieldTop - 19);
        out_.handScanBeam(static_cast<std::uint8_t>(h.x), static_cast<std::uint8_t>(h.y));
        const bool playing = controls_.playing.load(relaxed);
        if (orv::writeHandPairs(image_, image_.currentScene(), h, !playing)) hooks_.selectionFromRow();
    }
    hooks_.refreshPages();
}
