// The group "Управление сценами": the scene control with its labels and
// buttons, and the sequencer page control ("Секвенсер", "Цвет канала").
// It plays the show: Play and Stop, the beat, the beat lamp and the show clock.
#pragma once

#include <QGroupBox>
#include <QToolButton>
#include <functional>
#include <optional>

#include "output/Sequencer.h"

class ChannelColourPage;
class ColorShape;
namespace orv {
struct ConsoleState;
}
class QCheckBox;
class QLabel;
class QScrollBar;
class QTabWidget;
class QTimer;
namespace orv {
class ConsoleCore;
class ControlRegistry;
class OutputEngine;
struct Console;
}  // namespace orv

// A transport button that also reports double clicks.
class PlayButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class ScenePlayGroup : public QGroupBox {
    Q_OBJECT
public:
    // What the group asks of the rest of the console.
    struct Hooks {
        std::function<void()> refresh;                  // show the current scene on every page
        std::function<void()> everySecond;              // the interface status, with the show clock
        std::function<bool()> conveyorAtWrap;           // the conveyor's turn when the show wraps; true if it loaded a show
        std::function<void(int)> showChannelColour;     // a channel's colour was edited ("Цвет канала")
        std::function<void(std::int64_t)> everyDisplayTick;  // the rest of each display tick, given its steady-clock
                                                             // time: levels, strobe (may be empty)
    };

    ScenePlayGroup(orv::Console& console, Hooks hooks, QWidget* parent = nullptr);
    // The scene and tempo bars and the transport show the console's scene,
    // tempo and play state, and set them when the operator moves them.
    void bindControls(orv::ControlRegistry& registry);

    // Scene control and its buttons.
    QLabel* LabelStep = nullptr;
    QScrollBar* ScrollBarStep = nullptr;
    QLabel* LabelCoda = nullptr;
    QToolButton* SpeedButtonNewScena = nullptr;
    QToolButton* SpeedButtonScenaCopy = nullptr;
    QToolButton* SpeedButtonNewScenaPaste = nullptr;
    QToolButton* ButtonScenaPaste = nullptr;
    QToolButton* SpeedButtonScenaDelete = nullptr;

    QTabWidget* PageControlTemp = nullptr;
    ChannelColourPage* colourPage = nullptr;  // "Цвет канала"
    // Page "Секвенсер".
    QScrollBar* ScrollBarTemp = nullptr;
    QLabel* LabelTemp = nullptr;
    PlayButton* SpeedButtonPlay = nullptr;
    QToolButton* SpeedButtonStop = nullptr;
    ColorShape* ShapeTempClikc = nullptr;
    QLabel* LabelTimeShou = nullptr;
    QLabel* LabelTimePause = nullptr;
    QCheckBox* CheckBoxRepeat = nullptr;
    QCheckBox* CheckBoxAudio1 = nullptr;
    QScrollBar* ScrollBarScenHand = nullptr;
    QLabel* LabelScenHand = nullptr;
    QToolButton* SpeedButtonScenHand = nullptr;

    QTimer* TimerSeqveser = nullptr;
    QTimer* TimerColorLentaTempa = nullptr;
    QTimer* TimerShouClock = nullptr;

    bool playing() const;
    // The transport shows Stop whenever the show is not playing; the fader
    // page's refresh asks this.
    void followPlaying();
    // Play and Stop as pressed at the desk.
    void ModePlay();
    void ModeStop();
    // The tempo of the show image, taken up by the console and shown.
    void TempStatus();
    // The tempo bar and the scene control follow the show image (the full
    // refresh's part of this group): position first, then the maximum.
    void showTempoAndScene();
    // Only the scene's number and the show's count (a beam drag that
    // chooses the scene must not be ended by a full refresh).
    void showSceneNumbers();
    // A beat handled wholly on the window thread: the lamp, then (playing)
    // the move, the step table, the conveyor and the refresh.
    void TimerSeqveserTimer();
    // The output tick's display clock (every 100 ms while the show plays,
    // and on every beat's tick): a landed beat is taken up, the lamp's flash
    // ends when its time is up, and the levels are refreshed, all in one
    // wake-up.
    void displayTicked();
    // A beat that has landed on the output tick (the move and the step table
    // are done there): the lamp, the conveyor on a wrap and the refresh.
    void beatLanded();
    // How late the window took up landed beats, for measuring.
    struct BeatLateness {
        std::uint64_t beats = 0;
        std::uint64_t lateByATick = 0;  // taken up more than one tick after landing
        std::int64_t worstNs = 0;
    };
    const BeatLateness& beatLateness() const { return lateness_; }
    void TimerColorLentaTempaTimer();
    void TimerShouClockTimer();

    // A scene went into the buffer: the paste buttons name it and are offered.
    void setPasteHints(int sceneNumber);
    void offerPaste();

    // Set by a sound trigger where one is fitted; nothing sets it here.
    bool audioTrigger = false;
    orv::ShowClock clock;

signals:
    // Play forbids editing scenes (the menu "Сцены"), Stop allows it again.
    void sceneEditingAllowed(bool allowed);

private:
    QWidget* buildSequencerPage();
    void showPlaying(bool on);
    void showTempo();
    void showSceneRange();
    void flashBeatLamp(std::int64_t litNs);  // steady-clock time the flash starts
    void displayTickAt(std::int64_t tickNs);
    void afterAdvance(bool wrapped);

    BeatLateness lateness_;
    std::uint64_t beatsSeen_ = 0;
    std::optional<std::int64_t> flashLitNs_;  // the lamp is lit
    QTimer* stoppedClock_ = nullptr;          // the display clock while the show is stopped

    orv::Console& console_;
    orv::ConsoleCore& core_;
    orv::OutputEngine& engine_;
    orv::ConsoleState& states_;
    Hooks hooks_;
    bool refreshing_ = false;  // the show is being shown: a scene told meanwhile asks no refresh
};
