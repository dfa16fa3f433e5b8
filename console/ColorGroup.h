// The group "Цвет формы": the show's window colour, mixed from three bars and
// switched on or off, and the automatic shift for each show saved under a new
// name.
#pragma once

#include <QGroupBox>
#include <functional>

namespace orv {
class ShowImage;
}
class QCheckBox;
class QLabel;
class QScrollBar;

class ColorGroup : public QGroupBox {
    Q_OBJECT
public:
    // paintWindow: gives the main window its background colour.
    ColorGroup(orv::ShowImage& image, std::function<void(const QColor&)> paintWindow, QWidget* parent = nullptr);

    QScrollBar* ScrollBarRed = nullptr;
    QScrollBar* ScrollBarGreen = nullptr;
    QScrollBar* ScrollBarBlue = nullptr;
    QCheckBox* CheckBoxColorZamok = nullptr;
    QCheckBox* CheckBoxColorAvto = nullptr;

    // Brings the controls and the window in line with the show's colour bytes.
    void SetColorAll();

private:
    orv::ShowImage& image_;
    std::function<void(const QColor&)> paintWindow_;
};
