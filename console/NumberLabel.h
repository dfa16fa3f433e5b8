// A label for a number that changes many times a second (an output level):
// the laid-out text of every number shown is kept, shared by all such labels
// in one font, so a repaint draws glyphs without shaping the text again. It
// fills its own background with the painter it draws the number with; Qt
// would open a second painter for that.
#pragma once

#include <QLabel>
#include <QStaticText>
#include <unordered_map>

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(const QString& text, QWidget* parent = nullptr);

    // Laid-out numbers by the number shown (a level has at most 256 values,
    // a percentage 101, a scene number 256).
    using LaidOut = std::unordered_map<int, QStaticText>;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    LaidOut* laidOut_ = nullptr;  // the table of this label's font; found again when the font changes
};
