/*
 * Runs the window that edits static pictures inside the show image. ChaserItemClick() stops the
 * show, opens the edit session and shows the window; FormClose() ends the session and gives the
 * main window its play button back. In between, the read and write keys, the scene slider and the
 * erase buttons change the image through the orv functions, and the host carries the selection
 * between check boxes and image and redraws its pages. The order matters: the selection goes into
 * the image before it is used there, and comes back after the image has changed.
 */
#include "effects/Static.h"

#include <QScreen>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One picture's pair of buttons: the two object names and the caption they share.
struct KeyButtons {
    const char* readName;
    const char* writeName;
    const char* caption;
};

// The index is the picture number. The object names follow no rule that could be computed from it:
// picture "4" is read by SpeedButton4 but written by SpeedButton24.
constexpr KeyButtons Keys[16] = {
    {"SpeedButton1", "SpeedButton9", "1"},      {"SpeedButton2", "SpeedButton16", "2"},
    {"SpeedButton3", "SpeedButton17", "3"},     {"SpeedButton4", "SpeedButton24", "4"},
    {"SpeedButton5", "SpeedButton10", "5"},     {"SpeedButton6", "SpeedButton15", "6"},
    {"SpeedButton7", "SpeedButton18", "7"},     {"SpeedButton8", "SpeedButton23", "8"},
    {"SpeedButtonSpase", "SpeedButton11", "--"}, {"SpeedButtonZ", "SpeedButton14", "Z"},
    {"SpeedButtonX", "SpeedButton19", "X"},     {"SpeedButtonC", "SpeedButton22", "C"},
    {"SpeedButtonV", "SpeedButton12", "V"},     {"SpeedButtonB", "SpeedButton13", "B"},
    {"SpeedButtonN", "SpeedButton20", "N"},     {"SpeedButtonM", "SpeedButton21", "M"},
};

QToolButton* keyButton(QWidget* parent, const char* name, const char* caption, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setFixedSize(30, 26);
    return b;
}

}  // namespace

TStaticForm::TStaticForm(orv::ShowImage& image, orv::PictureEditSession& session, PictureEditorHost& host,
                         QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      image_(image), session_(session), host_(host) {
    setObjectName(QStringLiteral("StaticForm"));
    setWindowTitle(QStringLiteral("Статические картинки"));

    keys_ = new QButtonGroup(this);
    // Read and write keys share one exclusive group, so at most one of them is down across both
    // boxes.
    keys_->setExclusive(true);
    auto* readGroup = new QGroupBox(QStringLiteral("Считать"), this);
    readGroup->setObjectName(QStringLiteral("GroupBoxR"));
    auto* writeGroup = new QGroupBox(QStringLiteral("Записать "), this);
    writeGroup->setObjectName(QStringLiteral("GroupBoxW"));
    auto* readGrid = new QGridLayout(readGroup);
    auto* writeGrid = new QGridLayout(writeGroup);
    for (auto* grid : {readGrid, writeGrid}) {
        grid->setSpacing(2);
        grid->setContentsMargins(4, 4, 4, 4);
    }
    for (int k = 0; k < 16; ++k) {
        const KeyButtons& key = Keys[k];
        QToolButton* r = keyButton(readGroup, key.readName, key.caption, QStringLiteral("Редактируемая статическая картинка"));
        QToolButton* w = keyButton(writeGroup, key.writeName, key.caption, QStringLiteral("Записать в  статическую картинку"));
        readButtons[static_cast<std::size_t>(k)] = r;
        writeButtons[static_cast<std::size_t>(k)] = w;
        keys_->addButton(r);
        keys_->addButton(w);
        readGrid->addWidget(r, k / 8, k % 8);
        writeGrid->addWidget(w, k / 8, k % 8);
        // clicked comes only from the user's press, not from setChecked(). releaseKeys() can
        // therefore change the checked key without starting another read or write.
        connect(r, &QToolButton::clicked, this, [this, k] { ReadChaser(k); });
        connect(w, &QToolButton::clicked, this, [this, k] { SaveChaser(k); });
    }
    SpeedButton27 = keyButton(readGroup, "SpeedButton27", "", {});
    SpeedButton28 = keyButton(writeGroup, "SpeedButton28", "", {});
    // An exclusive group does not let its checked button simply be unchecked; another must take
    // over. A hidden member can do that without any visible key being down.
    for (QToolButton* hidden : {SpeedButton27, SpeedButton28}) {
        keys_->addButton(hidden);
        hidden->hide();
    }

    auto* sceneGroup = new QGroupBox(QStringLiteral(" Выбор сцены  "), this);
    sceneGroup->setObjectName(QStringLiteral("GroupBoxC"));
    Label1 = new QLabel(QStringLiteral("1"), sceneGroup);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(28);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, sceneGroup);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(0, 255);
    ScrollBar1->setValue(1);
    auto* sceneRow = new QHBoxLayout(sceneGroup);
    sceneRow->addWidget(Label1);
    sceneRow->addWidget(ScrollBar1, 1);

    auto* eraseGroup = new QGroupBox(QStringLiteral("Стереть"), this);
    eraseGroup->setObjectName(QStringLiteral("GroupBox1"));
    const auto eraseButton = [eraseGroup](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(eraseGroup);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    SpeedButtonDel1 = eraseButton("SpeedButtonDel1", QStringLiteral("Сцену"), QStringLiteral("Стереть редактируемую сцену"));
    SpeedButtonDelAll = eraseButton("SpeedButtonDelAll", QStringLiteral("Все"), QStringLiteral("Стереть все статические картинки "));
    SpeedButtonUndoSt = eraseButton("SpeedButtonUndoSt", QStringLiteral("Вернуть"), QStringLiteral("Вернуть прежнюю сцену"));
    // Nothing has been stored yet; erase() enables the button.
    SpeedButtonUndoSt->setEnabled(false);
    auto* eraseRow = new QHBoxLayout(eraseGroup);
    eraseRow->addWidget(SpeedButtonDel1);
    eraseRow->addWidget(SpeedButtonDelAll);
    eraseRow->addWidget(SpeedButtonUndoSt);

    ScrollBar1->setMinimumWidth(200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(readGroup);
    layout->addWidget(writeGroup);
    layout->addWidget(sceneGroup);
    layout->addWidget(eraseGroup);

    // Connected after the range and starting value are set, so building the window does not call
    // ScrollBar1Change() and touch the image.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TStaticForm::ScrollBar1Change);
    connect(SpeedButtonDel1, &QToolButton::clicked, this, &TStaticForm::SpeedButtonDel1Click);
    connect(SpeedButtonDelAll, &QToolButton::clicked, this, &TStaticForm::SpeedButtonDelAllClick);
    connect(SpeedButtonUndoSt, &QToolButton::clicked, this, &TStaticForm::SpeedButtonUndoStClick);
}

// While a session is open the window is only brought to the front. Running begin() again would
// start a second session on top of an image that is already being edited.
void TStaticForm::ChaserItemClick() {
    if (session_.isOpen()) {
        show();
        raise();
        activateWindow();
        return;
    }
    host_.stopShowForPictures();
    // begin() is given only the image, so the ticked boxes must be written there first. The second
    // transfer, after begin(), shows the selection as the session has left it.
    host_.selectionToRow();
    session_.begin(image_);
    host_.selectionFromRow();
    host_.setPlayButtonVisible(false);
    host_.refreshPages();
    host_.setCrossfadeOff();
    placeBesideTheFaders();
    show();
    raise();
}

// The editor works through the main window's faders and selection boxes:
// it opens beside the main window where the screen has room, else over the
// main window's right-hand column, never over the faders it edits.
void TStaticForm::placeBesideTheFaders() {
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent there is nothing to stand beside, and the window stays where it is.
    if (!main) return;
    // The layout must settle the size first, since the position below is computed from it.
    adjustSize();
    const QRect window = main->frameGeometry();
    const QRect screen = main->screen() ? main->screen()->availableGeometry() : QRect();
    const QSize own = frameGeometry().size().expandedTo(size());
    // QRect::right() is the last pixel inside, so + 1 gives the first one outside. With a main
    // window from 0 to 1199, a 300 pixel wide editor goes to x = 1200. On a screen 1366 wide it
    // would end at 1500, so it moves to 1200 - 300 = 900 with its lower edge on the main window's.
    QPoint at(window.right() + 1, window.top());
    if (!screen.isEmpty() && at.x() + own.width() > screen.right() + 1)
        at = QPoint(window.right() + 1 - own.width(), window.bottom() + 1 - own.height());
    move(at);
}

// Checking the hidden key makes the exclusive group release whichever visible one is down.
void TStaticForm::releaseKeys() { SpeedButton27->setChecked(true); }

// The picture is read into the image first; the selection boxes, pages and faders are then
// refreshed from it.
void TStaticForm::ReadChaser(int k) {
    orv::readPicture(image_, static_cast<std::size_t>(k));
    host_.selectionFromRow();
    host_.refreshPages();
    host_.refreshFaders();
    releaseKeys();
}

void TStaticForm::SaveChaser(int k) {
    // savePicture() sees only the image, so boxes ticked since the last transfer would be missed
    // without this step.
    host_.selectionToRow();
    orv::savePicture(image_, static_cast<std::size_t>(k));
    releaseKeys();
}

// Runs on every change of value, also while the slider is dragged. Position 0 is shown as scene 1
// and position 255 as 256.
void TStaticForm::ScrollBar1Change(int position) {
    Label1->setText(QString::number(position + 1));
    orv::chooseEditScene(image_, position);
    releaseKeys();
    host_.selectionFromRow();
    host_.refreshPages();
    host_.refreshFaders();
}

// Both erases: ask, keep the show in the undo image, then clear.
void TStaticForm::erase(const char* question, void (*clear)(orv::ShowImage&)) {
    // Answering No leaves the image, the undo copy and the keys untouched.
    if (!host_.confirmPictures(question)) return;
    SpeedButtonUndoSt->setEnabled(true);
    // Must come before clear(), or the undo image would hold the show already erased.
    host_.storeUndoImage();
    releaseKeys();
    clear(image_);
    host_.selectionFromRow();
    host_.refreshPages();
    host_.refreshFaders();
}

void TStaticForm::SpeedButtonDel1Click() { erase("Удалить статическую картинку?", &orv::eraseEditBuffer); }

void TStaticForm::SpeedButtonDelAllClick() { erase("Удалить все Статические картинки?", &orv::eraseAllPictures); }

void TStaticForm::SpeedButtonUndoStClick() {
    // One erase can be undone once; the button stays off until the next confirmed erase stores a
    // new copy.
    SpeedButtonUndoSt->setEnabled(false);
    host_.restoreUndoImage();
    host_.refreshPages();
}

void TStaticForm::FormClose() {
    // Makes a repeated call harmless: end() runs once for each session that was begun.
    if (!session_.isOpen()) return;
    session_.end(image_);
    // The row is read back after end(), so the boxes show the selection of the finished session
    // and not that of the editor.
    host_.selectionFromRow();
    host_.setPlayButtonVisible(true);
    host_.refreshPages();
}

void TStaticForm::closeEvent(QCloseEvent* event) {
    // The session ends before the close is accepted, so the window does not disappear while its
    // edit is still open.
    FormClose();
    event->accept();
}
