// The group "Имен " on the page "Копирование": copies the names of one
// fixture's channels onto the next fixtures, numbered.
#pragma once

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QSpinBox;
class QToolButton;
class Dialogs;
namespace orv {
class ShowImage;
struct ColorEditData;
}  // namespace orv

class NameCopyGroup : public QGroupBox {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> takeUndo;   // the scene commands' undo image, before the copy
        std::function<void()> showNames;  // the fader page's name boxes, after it
    };
    NameCopyGroup(orv::ShowImage& image, orv::ColorEditData& colours, Dialogs& dialogs, Hooks hooks,
                  QWidget* parent = nullptr);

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
    orv::ShowImage& image_;
    orv::ColorEditData& colours_;
    Dialogs& dialogs_;
    Hooks hooks_;
};
