// A header of column captions over rows of controls: its text is the one
// header line (what a test or a screen reader reads), and each caption is
// drawn over its own column, wherever the layout puts the column, in the
// largest font that keeps the captions apart and within the header.
//
// Thread: the window thread.
#pragma once

#include <QLabel>
#include <QPointer>
#include <vector>

class ColumnCaptions : public QLabel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        QWidget* from;  // the column runs from this control's left edge...
        QWidget* to;    // ...to this one's right edge
        Qt::Alignment align;  // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight within it
    };
    ColumnCaptions(const QString& text, QWidget* parent);
    // The columns, left to right; each follows its controls as they move.
    void setColumns(std::vector<Column> columns);
    // Where the captions are drawn now, left to right (tests look at them).
    std::vector<QRect> captionRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QString caption;
        QRect at;
        int left, right;  // its column
    };
    std::vector<Placed> place(const QFont& font) const;
    std::vector<Placed> fitted(QFont& font) const;

    std::vector<Column> columns_;
};
