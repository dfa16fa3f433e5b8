/*
 * Paints 512 DMX levels as a grid of 32 by 16 cells and keeps it current from a polling timer. The
 * form's refresh() copies one source, the outgoing frame or the DMX input, compares it with the
 * previous copy to date each channel's last change, and hands levels and ages to the grid, which
 * repaints only when something visible differs. Mouse moves travel the other way: the grid turns a
 * position into a channel number and signals it, and the form describes that channel from the same
 * copy. Polling runs only between the show and hide events.
 */
#include "console/DmxMonitor.h"

#include "output/InputUniverse.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

#include "controls/QtText.h"
#include "show/ChannelNames.h"
#include "show/ShowImage.h"

namespace {
constexpr int RefreshMs = 100;   // ten times a second
constexpr qint64 RecentMs = 1000;  // a change marked this long
constexpr int CellWidth = 38, CellHeight = 30;
}  // namespace

DmxMonitorGrid::DmxMonitorGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DmxMonitorGrid"));
    setMouseTracking(true);
    setMinimumSize(Columns * 30, Rows * 26);
    setAccessibleName(QStringLiteral("Монитор DMX"));
}

QSize DmxMonitorGrid::sizeHint() const { return {Columns * CellWidth, Rows * CellHeight}; }

// Integer division makes all cells equal and leaves spare pixels blank at the right and bottom: a
// width of 1000 gives columns of 31 and 8 pixels unused. Channel 33 is index 32, so column 0 of
// row 1.
QRect DmxMonitorGrid::cell(int channel) const {
    const int index = channel - 1;
    const int w = width() / Columns, h = height() / Rows;
    return {(index % Columns) * w, (index / Columns) * h, w, h};
}

int DmxMonitorGrid::channelAt(QPoint p) const {
    const int w = std::max(1, width() / Columns), h = std::max(1, height() / Rows);
    const int column = p.x() / w, row = p.y() / h;
    // The signs are tested on the point itself, because -5 / 31 truncates to column 0 and would
    // pass as a hit. Spare pixels past the last column or row give 0.
    if (p.x() < 0 || p.y() < 0 || column >= Columns || row >= Rows) return 0;
    return row * Columns + column + 1;
}

void DmxMonitorGrid::show(const std::array<std::uint8_t, 512>& values, const std::array<qint64, 512>& sinceChange) {
    bool moved = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool recent = sinceChange[i] < RecentMs;
        // A mark that expires counts as a difference too, so a yellow cell is repainted once its
        // level has been still for a second.
        moved = moved || values[i] != values_[i] || recent != recent_[i];
        recent_[i] = recent;
    }
    // An empty description means that nothing was shown yet, so the first call gets through even
    // with all levels at 0.
    if (!moved && !accessibleDescription().isEmpty()) return;
    values_ = values;
    QString all;
    all.reserve(512 * 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) all += QLatin1Char(' ');
        all += QString::number(values[i]);
    }
    setAccessibleDescription(all);
    update();
}

void DmxMonitorGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    QFont small = font();
    small.setPixelSize(9);
    QFont value = font();
    value.setPixelSize(12);
    for (int c = 1; c <= 512; ++c) {
        const QRect r = cell(c).adjusted(1, 1, -1, -1);
        const std::size_t i = static_cast<std::size_t>(c - 1);
        p.fillRect(r, recent_[i] ? QColor(255, 236, 160) : (c > 255 ? QColor(236, 236, 236) : QColor(248, 248, 248)));
        // The bar: the level's height at the cell's foot.
        const int bar = (r.height() - 2) * values_[i] / 255;
        // QRect::bottom() is top + height - 1, hence the + 1. In a cell 28 pixels high, level 128
        // gives 26 * 128 / 255 = 13 pixels, and levels below 10 give no bar.
        p.fillRect(QRect(r.left(), r.bottom() - bar + 1, 3, bar), QColor(40, 120, 220));
        p.setPen(QColor(120, 120, 120));
        p.setFont(small);
        p.drawText(r.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(c));
        p.setPen(values_[i] ? palette().color(QPalette::Text) : QColor(150, 150, 150));
        p.setFont(value);
        p.drawText(r.adjusted(4, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom, QString::number(values_[i]));
    }
}

void DmxMonitorGrid::mouseMoveEvent(QMouseEvent* event) { emit hovered(channelAt(event->position().toPoint())); }

DmxMonitorForm::DmxMonitorForm(const orv::SharedFrame& frame, orv::ShowImage& image, const orv::InputUniverse* input,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), frame_(frame), image_(image), input_(input) {
    setObjectName(QStringLiteral("DmxMonitorForm"));
    setWindowTitle(QStringLiteral("Монитор DMX"));
    views_ = named(new QTabBar(this), "TabDmxMonitorView");
    views_->addTab(QStringLiteral("Выход"));
    views_->addTab(QStringLiteral("Вход DMX"));
    views_->setFocusPolicy(Qt::NoFocus);
    views_->setVisible(input_ != nullptr);
    // Connected only after the tabs are added: the first addTab() already emits currentChanged,
    // and refresh() would then use grid_ before it is made.
    connect(views_, &QTabBar::currentChanged, this, [this] {
        changedAt_.fill(-RecentMs);
        refresh();
    });
    grid_ = new DmxMonitorGrid(this);
    line_ = named(new QLabel(QStringLiteral("Наведите мышь на канал: его имя и уровень; жёлтые — изменились за последнюю секунду"), this),
                  "LabelDmxMonitor");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(views_);
    layout->addWidget(grid_, 1);
    layout->addWidget(line_);
    timer_.setInterval(RefreshMs);
    connect(&timer_, &QTimer::timeout, this, &DmxMonitorForm::refresh);
    connect(grid_, &DmxMonitorGrid::hovered, this, &DmxMonitorForm::describe);
    clock_.start();
    // The clock has just started at 0, so a date of -1000 makes a channel 1000 ms old, which is
    // not under RecentMs: one that stays at 0 begins unmarked.
    changedAt_.fill(-RecentMs);
}

void DmxMonitorForm::showView(int view) { views_->setCurrentIndex(view); }

void DmxMonitorForm::refresh() {
    const qint64 now = clock_.elapsed();
    std::array<std::uint8_t, 512> values{};
    std::array<qint64, 512> since{};
    // The input's view: its levels while it is live, nothing otherwise.
    const bool input = input_ && views_->currentIndex() == 1;
    const bool live = input && input_->live();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The frame is read by channel number 1..512, the input by index 0..511.
        values[i] = !input ? frame_.get(i + 1) : live ? input_->get(i) : 0;
        if (values[i] != last_[i]) changedAt_[i] = now;
        since[i] = now - changedAt_[i];
    }
    // Stored before describe() runs, which takes the level it prints from last_.
    last_ = values;
    grid_->show(values, since);
    if (input && !live) setTextIfChanged(line_, QStringLiteral("Вход DMX выключен или нет данных"));
    else if (hovered_) describe(hovered_);
}

void DmxMonitorForm::describe(int channel) {
    // Kept even when it is 0, so that refresh() stops rewriting the line once the mouse is off the
    // cells.
    hovered_ = channel;
    if (channel < 1 || channel > 512) return;
    // The lookup takes a one-byte number, and 256 would wrap to 0, so channels above 255 are
    // described without a name.
    const std::string name = channel <= 255 ? orv::loadName(image_, static_cast<std::uint8_t>(channel)) : std::string();
    QString text = QStringLiteral("Канал %1").arg(channel);
    if (!name.empty()) text += QStringLiteral(" «%1»").arg(toQString(name).trimmed());
    text += QStringLiteral(": %1").arg(last_[static_cast<std::size_t>(channel - 1)]);
    setTextIfChanged(line_, text);
    grid_->setToolTip(text);
}

void DmxMonitorForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read at once, or the window would show its old levels until the first timeout.
    refresh();
    timer_.start();
}

void DmxMonitorForm::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}
