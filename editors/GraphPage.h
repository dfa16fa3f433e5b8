// The page "График Канала": one channel's level across the scenes of a view
// as a bar chart, edited with the arrow, line and pen tools.
#pragma once

#include <QWidget>
#include <functional>

#include "editors/ChannelGraph.h"

class QLabel;
class QScrollBar;
class QToolButton;

class GraphChart : public QWidget {
    Q_OBJECT
public:
    GraphChart(const orv::ShowImage& image, QWidget* parent = nullptr);
    void setView(const orv::GraphView& view, int channel, int selected) {
        view_ = view;
        channel_ = channel;
        selected_ = selected;
    }

signals:
    void pressed(QPoint at, Qt::MouseButton button);
    void moved(QPoint at);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const orv::ShowImage& image_;
    orv::GraphView view_{};
    int channel_ = 1;
    int selected_ = 1;
};

class GraphPage : public QWidget {
    Q_OBJECT
public:
    // zoom: the window's graph zoom (a show's opening and reset set it).
    GraphPage(orv::ShowImage& image, orv::GraphZoom& zoom, std::function<void()> refreshPages, QWidget* parent = nullptr);
    void placeUndoPair(QWidget* memorise, QWidget* undo);

    GraphChart* PaintBoxGrafik = nullptr;
    QScrollBar* ScrollBarChanellGrafik = nullptr;
    QLabel* LabelNameChanel = nullptr;
    QLabel* LabelLevelDmxGrafik = nullptr;
    QLabel* LabelLevelNewGrafik = nullptr;
    QLabel* LabelScenaGrafik = nullptr;
    QToolButton* SpeedButtonGrafArrow = nullptr;
    QToolButton* SpeedButtonGrafLine = nullptr;
    QToolButton* SpeedButtonGrafPen = nullptr;
    QScrollBar* ScrollBarGrafikArea = nullptr;
    QLabel* LabelScenaGrafikFrom = nullptr;
    QLabel* LabelScenaGrafikLast = nullptr;
    QScrollBar* ScrollBarGrafikZoom = nullptr;
    QLabel* LabelGrafZoom = nullptr;
    QScrollBar* ScrollBarMaxScenaGrafic = nullptr;

    int channel() const;
    int selectedScene() const { return selected_; }
    orv::GraphView view() const;

    // The page refresh of the main window while this page is shown.
    void refresh();
    void ReturnGrafikLabel();
    void RepaintGrafik();
    void PaintBoxGrafikMouseDown(QPoint at, Qt::MouseButton button);
    void PaintBoxGrafikMouseMove(QPoint at);
    void PaintBoxGrafikMouseUp();

private:
    void GrafikLabel(QPoint at);

    orv::ShowImage& image_;
    orv::GraphZoom& zoom_;
    std::function<void()> refreshPages_;
    int selected_ = 1;
    bool held_ = false;
    QWidget* undoRow_ = nullptr;
};
