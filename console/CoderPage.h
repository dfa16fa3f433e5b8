// The page "DMX coder": the patch table, thirty output channels at a time.
#pragma once

#include <QWidget>
#include <array>

class QButtonGroup;
class QLabel;
class QScrollBar;
class QToolButton;
class Dialogs;
namespace orv {
class PatchTable;
}

class CoderPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int Rows = 30;
    static constexpr int MaxWindow = 225;

    // patch: the output engine's table; dialogs: the patch file's choices and errors.
    CoderPage(orv::PatchTable& patch, Dialogs& dialogs, QWidget* parent = nullptr);

    std::array<QLabel*, Rows> labels{};         // Labelcoder01..30
    std::array<QScrollBar*, Rows> sources{};    // ScrollBarCoder01..30
    QScrollBar* ScrollBarCoderPos = nullptr;
    QToolButton* SpeedButtonOpenCoderTab = nullptr;
    QToolButton* SpeedButtonSaveCoderTab = nullptr;
    std::array<QToolButton*, 6> stepButtons{};  // SpeedButtonCoderCh3..16
    QToolButton* SpeedButtonResetCoder = nullptr;
    QLabel* Label33 = nullptr;

    void UpDateDmxCoder();
    void SpeedButtonLarge(int step);
    void SpeedButtonOpenCoderTabClick();
    void SpeedButtonSaveCoderTabClick();
    void SpeedButtonResetCoderClick();

private:
    void sourceMoved(int row, int source);
    void showRow(int row);

    orv::PatchTable& patch_;
    Dialogs& dialogs_;
};
