// The page "Редактор луча": the path of an X/Y channel pair across a range
// of scenes, drawn, dragged, generated, shifted, mirrored, scaled, rotated
// and copied to other pairs. All data lives in the show image.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "editors/BeamFigures.h"
#include "output/OutputControls.h"

class BeamField;
class QCheckBox;
class QLabel;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;

class BeamEditorPage : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> takeUndo;                // the shared undo snapshot
        std::function<void()> showScene;               // the scene panel after the field chose a scene
        std::function<void(const QString&)> refuse;    // a refused figure, in words
    };
    BeamEditorPage(orv::ShowImage& image, const orv::OutputControls& controls, Hooks hooks, QWidget* parent = nullptr);

    // The shared memorise/undo pair goes under the field.
    void placeUndoPair(QWidget* memorise, QWidget* undo);

    BeamField* field = nullptr;
    QSpinBox* SpinEditESSfrom = nullptr;
    QSpinBox* SpinEditESSto = nullptr;
    QCheckBox* CheckBoxEditXYAllScenes = nullptr;
    QCheckBox* CheckBoxAllScen = nullptr;
    QLabel* LabelESPosX = nullptr;
    QLabel* LabelESPosY = nullptr;
    QLabel* LabelEXYscena = nullptr;
    // Right, left, up, down, horizontal and vertical mirror, smaller, bigger: ops 1..8.
    std::array<QToolButton*, 8> stepButtons{};
    std::array<QToolButton*, 9> figureButtons{};  // line .. spiral, in the page's order
    QLabel* LabelmadeFigure = nullptr;
    QScrollBar* ScrollBarEditMaxX = nullptr;
    QScrollBar* ScrollBarEditWide = nullptr;
    QScrollBar* ScrollBarRotate = nullptr;
    QLabel* LabelEditRL = nullptr;
    QToolButton* SpeedButtonRotateLeft = nullptr;
    std::array<QScrollBar*, 4> pairs{};         // ScrollBarEditXYCh1..4
    std::array<QLabel*, 4> xNames{};            // LabelXYareaFirrtName1..4
    std::array<QLabel*, 4> yNames{};            // LabelXYareaSecondName1..4
    std::array<QCheckBox*, 4> copyBoxes{};      // CheckBoxEditXY2..4 at 1..3
    QToolButton* SpeedButtonEditXYcopy = nullptr;
    QTimer* TimerRepeatButton = nullptr;

    orv::BeamRange range() const;
    int foundScene() const { return found_; }

    void ReLabelEdiXY();
    void ReturnEditXY();
    // The page refresh of the main window while this page is shown.
    void refresh();
    void ButtonRepeat(int op);
    void SpeedButtonEditXYcopyClick();
    void makeFigure(orv::Figure figure);
    void SpeedButtonRotateLeftClick();
    // Mouse on the field, in field terms.
    void fieldPressed(orv::BeamPoint at, Qt::MouseButton button);
    void fieldMoved(orv::BeamPoint at);
    void fieldReleased();

private:
    void buildControls();
    void stepPressed(int op);
    void stepReleased();
    void repeatTimer();
    void search(orv::BeamPoint at);
    bool playing() const { return controls_.playing.load(std::memory_order_relaxed); }

    orv::ShowImage& image_;
    const orv::OutputControls& controls_;
    Hooks hooks_;
    int stepCode_ = 0;
    int mouseMode_ = 0;
    int found_ = 300;  // 300: none
    QWidget* undoRow_ = nullptr;
};
