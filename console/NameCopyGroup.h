// The group "Имен " on the page "Копирование": copies the names of one
// fixture's channels onto the next fixtures, numbered.
#pragma once

#include <QGroupBox>

class QCheckBox;
class QSpinBox;
class QToolButton;
class TBaseForm;

class NameCopyGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit NameCopyGroup(TBaseForm& form, QWidget* parent = nullptr);

    QSpinBox* SpinEditNameFirst = nullptr;
    QSpinBox* SpinEditNameLast = nullptr;
    QSpinBox* SpinEditNameFrom = nullptr;
    QSpinBox* SpinEditRepeatName = nullptr;
    QSpinBox* SpinEditFifsrtDigit = nullptr;
    QCheckBox* CheckBoxNamePlus = nullptr;
    QCheckBox* CheckBoxbEGcH = nullptr;
    QCheckBox* CheckBoxTogmame = nullptr;
    QToolButton* SpeedButtonNameBlocCopy = nullptr;

    void ButtonNameBlocCopyClick();

private:
    void keepDestinationAfterLast();
    TBaseForm& form_;
};
