// A label for a number that changes many times a second (an output level):
// the finished picture of every number shown is kept, shared by all such
// labels of one look, so a repaint copies a picture instead of filling the
// background and drawing glyphs. A picture is drawn once the way a plain
// label draws itself, on its own background.
#pragma once

#include <QLabel>

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool keepsPictures() const;
    QImage drawPicture() const;

    QString fontKey_;  // found again when the font changes
};
