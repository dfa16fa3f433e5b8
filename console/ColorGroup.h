// The group "Цвет формы": the show's window colour, mixed from three bars and
// switched on or off, and the automatic shift for each show saved under a new
// name.
#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QScrollBar;
class TBaseForm;

class ColorGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ColorGroup(TBaseForm& form, QWidget* parent = nullptr);

    QScrollBar* ScrollBarRed = nullptr;
    QScrollBar* ScrollBarGreen = nullptr;
    QScrollBar* ScrollBarBlue = nullptr;
    QCheckBox* CheckBoxColorZamok = nullptr;
    QCheckBox* CheckBoxColorAvto = nullptr;
    QLabel* LabelKeySp = nullptr;

    // Brings the controls and the window in line with the show's colour bytes.
    void SetColorAll();

private:
    TBaseForm& form_;
};
