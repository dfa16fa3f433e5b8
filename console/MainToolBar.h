// The tool bar: the file, scene, window and help commands as picture buttons.
#pragma once

// Gives the caller access to the tool bar's buttons, which stay owned by the window's bar.
class QMainWindow;
class QToolButton;

struct MainToolBar {
    QToolButton* SpeedButtonNEW = nullptr;
    QToolButton* SpeedButtonOPEN = nullptr;
    QToolButton* SpeedButtonSAVEAS = nullptr;
    QToolButton* SpeedButtonSAVE = nullptr;
    QToolButton* SpeedButtonCOPY = nullptr;
    QToolButton* SpeedButtonCOPYPREDSCEN = nullptr;
    QToolButton* SpeedButtonCLEAR = nullptr;
    QToolButton* SpeedButtonDELSCEN = nullptr;
    QToolButton* SpeedButtonAREA = nullptr;
    QToolButton* SpeedButtonRECORD = nullptr;
    QToolButton* SpeedButtonAVTOPLUS = nullptr;
    QToolButton* SpeedButtonHELP = nullptr;
    QToolButton* SpeedButtonABOUT = nullptr;
};

// Sets every field. Each call adds another bar to the window, so call it once per window.
MainToolBar buildMainToolBar(QMainWindow& window);
