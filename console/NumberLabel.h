// A label for a number that changes many times a second (an output level):
// the finished picture of every number shown is kept, shared by all such
// labels of one look, so a repaint copies a picture instead of filling the
// background and drawing glyphs. A picture is drawn once the way a plain
// label draws itself, on its own background.
#pragma once

#include <QLabel>
#include <QPoint>

class QPainter;

class NumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit NumberLabel(const QString& text, QWidget* parent = nullptr);

    // Draws the label as it paints itself, its top left corner at `at`: for
    // a widget that paints several labels in one pass (LevelColumn).
    void drawOn(QPainter& painter, QPoint at);
    // The picture drawOn draws, when the label keeps one for what it shows
    // (a short plain text); a null image otherwise.
    QImage keptPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool keepsPictures() const;
    const QImage& picture();
    QImage drawPicture() const;

    int fontNumber_;  // found again when the font changes
};
