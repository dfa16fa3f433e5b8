// "Монитор DMX": all 512 slots of the last frame the interface was sent
// (after the patch, blackout and the overlays), each as a number and a small
// bar, a channel that changed in the last second marked, the channel's name
// in its hint and in the line under the grid. It reads the frame the output
// tick already publishes, ten times a second while it is shown; hidden, it
// costs nothing. The grid's accessible description holds the 512 values
// shown, separated by spaces (for screen readers and tests). A second view
// ("Вход DMX") shows the DMX input's universe the same way.
//
// Thread: the window thread.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "output/OutputFrame.h"

class QLabel;
class QTabBar;
namespace orv {
class InputUniverse;
class ShowImage;
}

class DmxMonitorGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 32, Rows = 16;
    explicit DmxMonitorGrid(QWidget* parent = nullptr);
    // The frame's slots 1..512 now, and the milliseconds since each last changed.
    void show(const std::array<std::uint8_t, 512>& values, const std::array<qint64, 512>& sinceChange);
    int channelAt(QPoint p) const;  // 1..512, 0 for none
    QSize sizeHint() const override;

signals:
    void hovered(int channel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect cell(int channel) const;
    std::array<std::uint8_t, 512> values_{};
    std::array<bool, 512> recent_{};
};

class DmxMonitorForm : public QWidget {
    Q_OBJECT
public:
    DmxMonitorForm(const orv::SharedFrame& frame, orv::ShowImage& image, const orv::InputUniverse* input = nullptr,
                   QWidget* parent = nullptr);
    // Reads the frame now (the timer does it while shown).
    void refresh();
    DmxMonitorGrid* grid() const { return grid_; }
    // 0: what went out; 1: the DMX input.
    void showView(int view);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void describe(int channel);

    const orv::SharedFrame& frame_;
    orv::ShowImage& image_;
    const orv::InputUniverse* input_;
    QTabBar* views_ = nullptr;
    DmxMonitorGrid* grid_ = nullptr;
    QLabel* line_ = nullptr;
    QTimer timer_;
    QElapsedTimer clock_;
    std::array<std::uint8_t, 512> last_{};
    std::array<qint64, 512> changedAt_{};
    int hovered_ = 0;
};
