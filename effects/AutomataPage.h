// The page "Автоматы": two four-channel running-light automata, each with its
// beat timer, first channel, bright and dark levels and four programs.
// It reads the playing and blackout states from the output controls and
// publishes each step to the tick there.
#pragma once

#include <QWidget>
#include <array>

#include "output/OutputWriter.h"
#include "effects/Automaton.h"
#include "output/OutputControls.h"
#include "show/ShowImage.h"

class QButtonGroup;
class QColor;
class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollBar;
class QTimer;
class QToolButton;

class AutomataPage : public QWidget {
    Q_OBJECT
public:
    AutomataPage(orv::ShowImage& image, orv::OutputControls& controls, QWidget* parent = nullptr);

    // The controls of one automaton (index 0 is "Автомат 1").
    struct Controls {
        QGroupBox* group = nullptr;                     // GroupBoxAvtomat<n>
        QScrollBar* channel = nullptr;                  // ScrollBarChannelAvtomat<n>
        QLabel* channelsLabel = nullptr;                // LabelSeq<n>Ch
        QLabel* nameLabel = nullptr;                    // LabelSeq<n>ChName
        std::array<QLabel*, 4> swatches{};              // ShapeAvt<n>Seq1..4
        std::array<QToolButton*, 4> programs{};         // SpeedButtonAvto<n>Mode1..4
        QButtonGroup* programGroup = nullptr;
        QScrollBar* tempo = nullptr;                    // ScrollBarTempAvtomat<n>
        QLabel* tempoLabel = nullptr;                   // LabelTempAvtomat<n>
        QLabel* indicator = nullptr;                    // ShapeAvtomat<n>
        QLabel* stepLabel = nullptr;                    // LabelStepAvtomat<n>
        QCheckBox* runAlone = nullptr;                  // CheckBoxAvtomat<n>
        QCheckBox* withShow = nullptr;                  // CheckBoxTogethe<n>
        QScrollBar* bright = nullptr;                   // ScrollBarBrightAvtomat<n>
        QScrollBar* dark = nullptr;                     // ScrollBarDarkAvtomat<n>
        QTimer* timer = nullptr;                        // TimerTempAvtomat<n>
    };
    std::array<Controls, 2> automata;

    // Sets every control from the show image (writing clamped values back).
    void ReturnAvtomat();
    // The whole page follows the show image (the full refresh's part).
    void refreshAll() {
        ReturnAvtomat();
        DisplayAvtomat(0);
        DisplayAvtomat(1);
    }
    void TempAvtomatStatus(int n);
    void DisplayAvtomat(int n);
    // One beat of automaton n, as its timer runs it.
    void TimerTempAvtomatTimer(int n);

    const orv::AutomatonRun& run(int n) const { return runs_[static_cast<std::size_t>(n)]; }
    bool indicatorLit(int n) const { return indicatorRed_[static_cast<std::size_t>(n)]; }

private:
    void build(int n);
    void JobAvtomat(int n);
    void showChannels(int n);
    int program(int n) const;
    static void setSwatch(QLabel* swatch, const QColor& colour, const char* border);
    void setIndicator(int n, bool red);

    orv::ShowImage& image_;
    orv::OutputControls& controls_;
    orv::OutputWriter out_{controls_};  // the stores into them
    std::array<orv::AutomatonRun, 2> runs_{};
    std::array<bool, 2> indicatorRed_{};
    std::array<std::array<int, 4>, 2> shownSwatch_{};
};
