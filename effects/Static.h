// The static-pictures editor "Статические картинки": sixteen read and
// sixteen write buttons, the scene choice, the two erases and their undo.
// While it is open the main window's scene 0 and selection are the picture
// being edited; closing it puts them back.
#pragma once

#include <QWidget>
#include <array>

#include "effects/PictureEditorHost.h"
#include "effects/StaticPictures.h"
#include "show/ShowImage.h"

class QButtonGroup;
class QLabel;
class QScrollBar;
class QToolButton;

class TStaticForm : public QWidget {
    Q_OBJECT
public:
    TStaticForm(orv::ShowImage& image, orv::PictureEditSession& session, PictureEditorHost& host,
                QWidget* parent = nullptr);

    std::array<QToolButton*, 16> readButtons{};   // SpeedButton1..8, Spase, Z..M
    std::array<QToolButton*, 16> writeButtons{};  // SpeedButton9, 16, 17, 24, ...
    QToolButton* SpeedButton27 = nullptr;         // hidden, read group
    QToolButton* SpeedButton28 = nullptr;         // hidden, write group
    QLabel* Label1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QToolButton* SpeedButtonDel1 = nullptr;
    QToolButton* SpeedButtonDelAll = nullptr;
    QToolButton* SpeedButtonUndoSt = nullptr;

    // Opens the editor; a second opening only brings it to the front.
    void ChaserItemClick();
    void ReadChaser(int k);
    void SaveChaser(int k);
    void ScrollBar1Change(int position);
    void SpeedButtonDel1Click();
    void SpeedButtonDelAllClick();
    void SpeedButtonUndoStClick();
    // Puts the borrowed context back (any close of the window).
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void placeBesideTheFaders();
    void releaseKeys();
    void erase(const char* question, void (*clear)(orv::ShowImage&));

    orv::ShowImage& image_;
    orv::PictureEditSession& session_;
    PictureEditorHost& host_;
    QButtonGroup* keys_ = nullptr;
};
