// A label for a number that changes many times a second (an output level):
// the laid-out text of every number it has shown is kept, so a repaint
// draws glyphs without shaping the text again.
#pragma once

#include <QLabel>
#include <QStaticText>
#include <unordered_map>

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unordered_map<int, QStaticText> laidOut_;  // by the number shown; a level has at most 256
};
