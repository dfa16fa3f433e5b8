// A column of number labels that live in separate rows (the fader page's
// output levels, one in each strip), painted by one widget in one pass.
//
// Each repaint of a small widget costs Qt about as much in bookkeeping as
// the drawing itself, so 27 levels changing ten times a second cost 27 such
// repaints. The labels keep their names, texts, hints and places in their
// rows; this widget lies over them, lets the mouse through to them, and
// paints what they show, so a refresh repaints one widget. The labels do
// not repaint themselves while they belong to a column: change their texts
// through setText here.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <span>
#include <vector>

class NumberLabel;

class LevelColumn : public QWidget {
public:
    // parent: an ancestor of every label.
    LevelColumn(std::span<NumberLabel* const> labels, QWidget* parent);

    // Label k shows text. Only the pixels that change are repainted and
    // sent to the display.
    void setText(int k, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();  // over the labels, wherever their rows put them

    std::vector<NumberLabel*> labels_;
    std::vector<QRect> places_;  // each label's place in this widget; empty while it is hidden
    std::vector<QImage> pictures_;  // each label's picture for what it shows; null until drawn
    std::vector<QImage> shown_;     // each label's picture as last painted; null when unknown
    QRegion gaps_;               // what no label covers: the parent's background shows
};
