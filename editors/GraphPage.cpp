/*
 * Shows one channel's levels across the scenes as a bar chart and edits them with the mouse.
 * GraphChart only paints and passes on raw pixel positions; GraphPage turns these into scene and
 * level through the current view, writes to the show image, then gives the chart its view, channel
 * and selection before asking for a repaint. The levels live in the image and the zoom is held by
 * reference, so refresh must run after either changes elsewhere. A press sets held_, and only
 * while it is set do mouse moves edit.
 */
#include "editors/GraphPage.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/QtText.h"
#include "show/ChannelNames.h"

namespace {
const QColor Background(50, 150, 150);
const QColor Bar(255, 255, 10);
}  // namespace

GraphChart::GraphChart(const orv::ShowImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setObjectName(QStringLiteral("PaintBoxGrafik"));
    setFixedSize(512, 256);
    // Without tracking, moves would arrive only with a button down and the scene and level
    // readings would not follow a hovering mouse.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the pixels it is asked for
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// One column a scene: background above the level, the bar below it; the
// first scene past the show's end marked blue, the current scene a lime
// line, the selected scene a red square on its level.
void GraphChart::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const int a = view_.zoom.factor;
    const int current = image_.currentScene();
    const int end = image_.lastScene() + 1;
    // Only the columns the repaint asks for (a drag repaints a few).
    const QRect asked = event->rect();
    // The request is widened by 3 pixels because a selection square can reach into the
    // neighbouring columns. At factor 2 a column is 4 pixels wide, so a repaint of pixels 20..27
    // draws columns 4 to 7 instead of just 5 and 6.
    const int first = std::max(view_.firstScene(), view_.firstScene() + (asked.left() - 3) / (2 * a));
    const int last = std::min(view_.lastScene(), view_.firstScene() + (asked.right() + 3) / (2 * a));
    for (int s = first; s <= last; ++s) {
        const int x0 = (s - view_.firstScene()) * 2 * a;
        const int top = 255 - orv::channelLevel(image_, channel_, s);
        p.fillRect(x0, 0, 2 * a, top, Background);
        p.fillRect(x0, top, 2 * a, 255 - top, Bar);
        if (s == end) p.fillRect(x0, 0, 2, 255, Qt::blue);
        if (s == current) p.fillRect(x0 + a - 1, 0, 1, 255, QColor(0, 255, 0));
        // Centred on the middle of the column and on the row of its level, so the square moves
        // when the selected level is edited.
        if (s == selected_) p.fillRect(x0 + a - 3, top - 3, 6, 6, Qt::red);
    }
    p.fillRect(0, 255, 512, 1, Background);  // the rectangles stop short of the last row
}

// Positions are passed on unclamped. During a drag Qt keeps reporting moves outside the widget, so
// they can be negative or beyond the chart; graphScene and graphLevel bring them back into range.
void GraphChart::mousePressEvent(QMouseEvent* e) { emit pressed(e->position().toPoint(), e->button()); }
void GraphChart::mouseMoveEvent(QMouseEvent* e) { emit moved(e->position().toPoint()); }
void GraphChart::mouseReleaseEvent(QMouseEvent*) { emit released(); }

// The image and the zoom are kept by reference and must outlive the page. The zoom slider writes
// straight into the caller's zoom.
GraphPage::GraphPage(orv::ShowImage& image, orv::GraphZoom& zoom, std::function<void()> refreshPages, QWidget* parent)
    : QWidget(parent), image_(image), zoom_(zoom), refreshPages_(std::move(refreshPages)) {
    setObjectName(QStringLiteral("TabSheetGrafik"));
    auto* description =
        named(new QLabel(QStringLiteral("Динамика изменения канала по выделенным сценам "), this), "LabelGrafOpis");
    PaintBoxGrafik = new GraphChart(image_, this);
    connect(PaintBoxGrafik, &GraphChart::pressed, this, &GraphPage::PaintBoxGrafikMouseDown);
    connect(PaintBoxGrafik, &GraphChart::moved, this, &GraphPage::PaintBoxGrafikMouseMove);
    connect(PaintBoxGrafik, &GraphChart::released, this, &GraphPage::PaintBoxGrafikMouseUp);

    const auto bar = [this](const char* name, int max, int page, const QString& hint) {
        auto* b = named(new QScrollBar(Qt::Horizontal, this), name);
        b->setRange(0, max);
        b->setPageStep(page);
        b->setToolTip(hint);
        return b;
    };
    // The bar runs 0..254 and channel() adds 1, giving channels 1..255.
    ScrollBarChanellGrafik = bar("ScrollBarChanellGrafik", 254, 10, QStringLiteral("Устанавливает номер редактируемого канала"));
    // The range stays empty until ReturnGrafikLabel sets it from the zoom factor.
    ScrollBarGrafikArea = bar("ScrollBarGrafikArea", 0, 10, QStringLiteral("Блок редактируемых сцен"));
    ScrollBarGrafikArea->setEnabled(false);
    ScrollBarGrafikZoom = bar("ScrollBarGrafikZoom", 3, 2, QStringLiteral("Масштаб сцен"));
    ScrollBarMaxScenaGrafic = bar("ScrollBarMaxScenaGrafic", 255, 10, QStringLiteral("Установка номера последней сцены"));
    LabelNameChanel = named(new QLabel(this), "LabelNameChanel");
    LabelLevelDmxGrafik = named(new QLabel(this), "LabelLevelDmxGrafik");
    LabelLevelNewGrafik = named(new QLabel(this), "LabelLevelNewGrafik");
    LabelScenaGrafik = named(new QLabel(this), "LabelScenaGrafik");
    LabelScenaGrafikFrom = named(new QLabel(this), "LabelScenaGrafikFrom");
    LabelScenaGrafikLast = named(new QLabel(this), "LabelScenaGrafikLast");
    LabelGrafZoom = named(new QLabel(this), "LabelGrafZoom");
    auto* lastLabel = named(new QLabel(QStringLiteral("Установить последнюю Сцену"), this), "LabelMaxScenaGraf");

    // A button group is exclusive by default, so checking one tool releases the others.
    auto* tools = new QButtonGroup(this);
    const auto tool = [this, tools](const char* name, const QString& text, const QString& hint) {
        auto* b = named(new QToolButton(this), name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(true);
        tools->addButton(b);
        return b;
    };
    SpeedButtonGrafArrow = tool("SpeedButtonGrafArrow", QStringLiteral("↖"), QStringLiteral("Устанавливать значение только одного канала"));
    SpeedButtonGrafLine = tool("SpeedButtonGrafLine", QStringLiteral("╱"),
                               QStringLiteral("Интерполировать уровни каналов. Начало - левая кнопка, конец - правая."));
    SpeedButtonGrafPen = tool("SpeedButtonGrafPen", QStringLiteral("✎"),
                              QStringLiteral("Повторять значение текущего канала во всех рабочих сценах"));
    // The mouse code asks only about the pen and the line, so the arrow is simply what happens
    // when neither is checked.
    SpeedButtonGrafArrow->setChecked(true);

    // An empty place holder that keeps the position under the chart until placeUndoPair fills it.
    undoRow_ = new QWidget(this);
    auto* toolRow = new QHBoxLayout;
    for (QToolButton* b : {SpeedButtonGrafArrow, SpeedButtonGrafLine, SpeedButtonGrafPen}) toolRow->addWidget(b);
    toolRow->addSpacing(8);
    toolRow->addWidget(ScrollBarChanellGrafik, 1);
    toolRow->addWidget(LabelNameChanel, 1);
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(LabelScenaGrafikFrom);
    viewRow->addWidget(ScrollBarGrafikArea, 1);
    viewRow->addWidget(LabelScenaGrafikLast);
    // The three readings change on every move of a drag: each keeps the
    // width of its longest text, so a new text never lays the page out again.
    const auto keepWidth = [](QLabel* label, const QString& longest) {
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(longest) + 2 * label->margin() + 4);
    };
    keepWidth(LabelScenaGrafik, QStringLiteral(" Сцена = 256"));
    keepWidth(LabelLevelNewGrafik, QStringLiteral(" Новый уровень канала = 255     100%"));
    keepWidth(LabelLevelDmxGrafik, QStringLiteral(" Уровень канала сцены 256 = 255     100%"));
    auto* grid = new QGridLayout;
    grid->addWidget(LabelScenaGrafik, 0, 0);
    grid->addWidget(LabelLevelNewGrafik, 0, 1);
    grid->addWidget(LabelLevelDmxGrafik, 1, 0, 1, 2);
    grid->addWidget(LabelGrafZoom, 2, 0);
    grid->addWidget(ScrollBarGrafikZoom, 2, 1);
    grid->addWidget(lastLabel, 3, 0);
    grid->addWidget(ScrollBarMaxScenaGrafic, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(description);
    layout->addLayout(toolRow);
    layout->addWidget(PaintBoxGrafik, 0, Qt::AlignHCenter);
    layout->addLayout(viewRow);
    layout->addLayout(grid);
    layout->addWidget(undoRow_);
    layout->addStretch();

    connect(ScrollBarChanellGrafik, &QScrollBar::valueChanged, this, [this] {
        ReturnGrafikLabel();
        RepaintGrafik();
    });
    connect(ScrollBarGrafikArea, &QScrollBar::valueChanged, this, [this] {
        ReturnGrafikLabel();
        RepaintGrafik();
    });
    connect(ScrollBarGrafikZoom, &QScrollBar::valueChanged, this, [this](int z) {
        // The zoom must change before the labels are refreshed: ReturnGrafikLabel sets this slider
        // from zoom_, and an old value there would push it back.
        zoom_ = orv::graphZoomAt(z);
        ReturnGrafikLabel();
        RepaintGrafik();
    });
    connect(ScrollBarMaxScenaGrafic, &QScrollBar::valueChanged, this, [this](int last) {
        // Stored before the refresh, since ReturnGrafikLabel copies the image's last scene back
        // into this bar. The bar then already has that value, sends no signal, and the chain ends.
        image_.set(orv::param::LastScene, static_cast<std::uint8_t>(last));
        refreshPages_();
    });
    ScrollBarGrafikZoom->setValue(zoom_.position);
    // Needed even after the setValue above, which sends no signal when the zoom position is 0.
    // With the bars already connected, loading a last scene other than 0 runs the handler, so
    // refreshPages_ can be called before the constructor returns.
    ReturnGrafikLabel();
}

// To be called once, because a widget holds a single layout.
void GraphPage::placeUndoPair(QWidget* memorise, QWidget* undo) {
    auto* row = new QHBoxLayout(undoRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(memorise);
    row->addWidget(undo);
    row->addStretch();
}

int GraphPage::channel() const { return ScrollBarChanellGrafik->value() + 1; }

orv::GraphView GraphPage::view() const { return {zoom_, ScrollBarGrafikArea->value()}; }

void GraphPage::refresh() {
    ReturnGrafikLabel();
    RepaintGrafik();
}

// Brings the bars and labels in line with the image and the zoom. A bar whose value really changes
// runs its handler, which calls this method again; the nested call finds the values equal, so it
// does not go on.
void GraphPage::ReturnGrafikLabel() {
    ScrollBarMaxScenaGrafic->setValue(image_.lastScene());
    ScrollBarGrafikZoom->setValue(zoom_.position);
    setTextIfChanged(LabelNameChanel, QStringLiteral(" Канал %1  ").arg(channel()) +
                                          toQString(orv::loadName(image_, static_cast<std::uint8_t>(channel()))));
    ScrollBarGrafikArea->setMaximum(zoom_.factor - 1);  // may pull the view down
    // Read only after the new maximum is set. If the factor drops from 4 to 2 while view 3 is
    // shown, the bar falls to 1, and the labels must describe that view.
    const int p = ScrollBarGrafikArea->value(), b = zoom_.scenes;
    // Scenes are counted from 0 inside and from 1 on screen: with 64 scenes a view, view 1 reads
    // 65 to 128.
    setTextIfChanged(LabelScenaGrafikFrom, QStringLiteral("от Сцены = %1").arg(p * b + 1));
    setTextIfChanged(LabelScenaGrafikLast, QStringLiteral("до Сцены = %1").arg((p + 1) * b));
    setTextIfChanged(LabelGrafZoom, QStringLiteral(" Масштаб = %1/1").arg(zoom_.factor));
    // At factor 1 a single view holds everything, so there is nothing to scroll to.
    ScrollBarGrafikArea->setEnabled(zoom_.factor != 1);
}

void GraphPage::RepaintGrafik() {
    PaintBoxGrafik->setView(view(), channel(), selected_);
    PaintBoxGrafik->update();
}

// More than labels: while a button is held this also makes the edit, with the pen filling onwards
// and the other tools setting one scene.
void GraphPage::GrafikLabel(QPoint at) {
    const orv::GraphView v = view();
    const int s = orv::graphScene(v, at.x());
    const int n = orv::graphLevel(at.y());
    setTextIfChanged(LabelScenaGrafik, QStringLiteral(" Сцена = %1").arg(s + 1));
    setTextIfChanged(LabelLevelNewGrafik, QStringLiteral(" Новый уровень канала = %1     %2%").arg(n).arg(orv::graphPercent(n)));
    // Read before the edit below, so the label gives the level the scene had, next to the new one
    // under the mouse.
    const int level = orv::channelLevel(image_, channel(), s);
    setTextIfChanged(LabelLevelDmxGrafik, QStringLiteral(" Уровень канала сцены %1 = %2     %3%")
                                              .arg(s + 1)
                                              .arg(level)
                                              .arg(orv::graphPercent(level)));
    if (!held_) return;
    if (SpeedButtonGrafPen->isChecked()) {
        // The pen leaves scene 255 alone, as penFill stops at 254.
        if (s <= 254) orv::penFill(image_, channel(), s, n);
    } else {
        orv::setChannelLevel(image_, channel(), s, n);
    }
}

void GraphPage::PaintBoxGrafikMouseDown(QPoint at, Qt::MouseButton button) {
    const int s = orv::graphScene(view(), at.x());
    // Must be set before GrafikLabel, or the press itself would write nothing.
    held_ = true;
    // Only the left button moves the selection. The right one leaves it in place as the start of a
    // ramp.
    if (button == Qt::LeftButton) selected_ = s;
    GrafikLabel(at);
    // Comes after GrafikLabel, which has just set the level of scene s; lineRamp reads that level
    // as its far end.
    if (button == Qt::RightButton && SpeedButtonGrafLine->isChecked()) orv::lineRamp(image_, channel(), selected_, s);
    // The whole chart is redrawn, because a press can move the red square and a ramp can change
    // many columns.
    RepaintGrafik();
}

void GraphPage::PaintBoxGrafikMouseMove(QPoint at) {
    GrafikLabel(at);
    if (!held_) return;
    // A pen stroke changes its scene and every one after it; a single point
    // only its own column. Only those columns are drawn again.
    const orv::GraphView v = view();
    const int s = orv::graphScene(v, at.x());
    const int a = v.zoom.factor;
    // The 2 pixels on either side are for the selection square. At factor 1 the column is 2 pixels
    // wide and the square 6, starting 2 to its left, so the strip of 2 + 4 = 6 pixels just covers
    // it.
    const int x0 = std::max(0, (s - v.firstScene()) * 2 * a - 2);
    const int width = SpeedButtonGrafPen->isChecked() ? PaintBoxGrafik->width() - x0 : 2 * a + 4;
    PaintBoxGrafik->setView(v, channel(), selected_);
    PaintBoxGrafik->update(x0, 0, width, PaintBoxGrafik->height());
}

// Releasing whichever button ends the edit, even if another is still down; later moves then only
// update the readings.
void GraphPage::PaintBoxGrafikMouseUp() { held_ = false; }
