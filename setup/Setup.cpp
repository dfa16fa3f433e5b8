/*
 * Shows the installer's window and drives setup::Installer from a timer on the GUI thread. The
 * constructor builds the widgets and leaves the timer idle; the setup button starts it, and
 * TimerTimer then runs one step per tick, shows its text and progress and sets the pause before
 * the next. The run ends when a step reports finished or stopped, or when the user cancels, which
 * can happen only between two steps.
 */
#include "setup/Setup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The window's picture: a stage light throwing its beam.
QPixmap stagePicture() {
    // Drawn in code, so the installer needs no picture file.
    QPixmap pm(140, 140);
    pm.fill(QColor(20, 24, 40));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The beam fades downwards: its opacity falls from 220 under the lamp to 20 at the bottom
    // edge.
    QLinearGradient beam(70, 30, 70, 140);
    beam.setColorAt(0, QColor(255, 240, 160, 220));
    beam.setColorAt(1, QColor(255, 240, 160, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawPolygon(QPolygonF({QPointF(60, 34), QPointF(80, 34), QPointF(125, 135), QPointF(15, 135)}));
    // Painted after the beam, so the housing covers the beam's upper end, and the lens then lies
    // over both.
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(48, 8, 44, 30), 6, 6);
    p.setBrush(QColor(255, 250, 210));
    p.drawEllipse(QRectF(58, 28, 24, 10));
    p.setPen(QColor(240, 240, 250));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(QRectF(0, 100, 140, 30), Qt::AlignCenter, QStringLiteral("ORVANTIS"));
    return pm;
}

}  // namespace

// Widgets are created with a parent, so Qt deletes them with the window and no destructor is
// needed.
TFormSetup::TFormSetup(setup::Paths paths, QWidget* parent) : QWidget(parent), installer_(std::move(paths)) {
    setObjectName(QStringLiteral("FormSetup"));
    setWindowTitle(QStringLiteral("Установка программы "));
    setFixedSize(674, 202);

    GroupBoxPicture = new QGroupBox(this);
    GroupBoxPicture->setObjectName(QStringLiteral("GroupBoxPicture"));
    Image = new QLabel(GroupBoxPicture);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setPixmap(stagePicture());
    Image->setScaledContents(true);
    auto* pictureLayout = new QHBoxLayout(GroupBoxPicture);
    pictureLayout->addWidget(Image);

    GroupBoxPath = new QGroupBox(this);
    GroupBoxPath->setObjectName(QStringLiteral("GroupBoxPath"));
    LabelNameProgramm = new QLabel(GroupBoxPath);
    LabelNameProgramm->setObjectName(QStringLiteral("LabelNameProgramm"));
    QFont bold = LabelNameProgramm->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    LabelNameProgramm->setFont(bold);
    LabelPathSetup = new QLabel(GroupBoxPath);
    LabelPathSetup->setObjectName(QStringLiteral("LabelPathSetup"));
    LabelCopingFile = new QLabel(GroupBoxPath);
    LabelCopingFile->setObjectName(QStringLiteral("LabelCopingFile"));
    ProgressBarAll = new QProgressBar(GroupBoxPath);
    ProgressBarAll->setObjectName(QStringLiteral("ProgressBarAll"));
    ProgressBarAll->setRange(0, 100);
    ProgressBarAll->setValue(0);
    ButtonSetup = new QPushButton(QStringLiteral("Установка"), GroupBoxPath);
    ButtonSetup->setObjectName(QStringLiteral("ButtonSetup"));
    SpeedButtonGotcha = new QPushButton(QStringLiteral("Готово"), GroupBoxPath);
    SpeedButtonGotcha->setObjectName(QStringLiteral("SpeedButtonGotcha"));
    // Hidden until the run succeeds, fails or is cancelled.
    SpeedButtonGotcha->hide();
    SpeedButtonCancel = new QPushButton(QStringLiteral("Отмена "), GroupBoxPath);
    SpeedButtonCancel->setObjectName(QStringLiteral("SpeedButtonCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSetup);
    buttons->addWidget(SpeedButtonGotcha);
    buttons->addWidget(SpeedButtonCancel);
    auto* pathLayout = new QVBoxLayout(GroupBoxPath);
    pathLayout->addWidget(LabelNameProgramm);
    pathLayout->addWidget(LabelPathSetup);
    pathLayout->addWidget(LabelCopingFile);
    pathLayout->addWidget(ProgressBarAll);
    pathLayout->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GroupBoxPicture);
    layout->addWidget(GroupBoxPath, 1);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Only the first pause, 1000 ms after the setup button; TimerTimer sets the later ones.
    Timer->setInterval(setup::Installer::FirstIntervalMs);

    // FormCreate
    LabelNameProgramm->setText(QStringLiteral("Установка программы ORVANTIS "));
    // Shows the program's own folder below the root, while the step texts name the root itself.
    LabelPathSetup->setText(QStringLiteral("Директория установки: ") +
                            fromUtf8(setup::folderText(installer_.paths().programFolder())));
    LabelCopingFile->clear();

    // Set before the timer can fire, since TimerTimer calls it without testing for an empty
    // function.
    reportError = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };
    connect(ButtonSetup, &QPushButton::clicked, this, &TFormSetup::ButtonSetupClick);
    connect(Timer, &QTimer::timeout, this, &TFormSetup::TimerTimer);
    connect(SpeedButtonCancel, &QPushButton::clicked, this, &TFormSetup::SpeedButtonCancelClick);
    connect(SpeedButtonGotcha, &QPushButton::clicked, this, &QWidget::close);
}

void TFormSetup::ButtonSetupClick() {
    Timer->start();
    // Disabled so that a second click cannot restart the timer's interval in the middle of the
    // installation.
    ButtonSetup->setEnabled(false);
}

void TFormSetup::TimerTimer() {
    Timer->setInterval(setup::Installer::StepIntervalMs);
    // Stopped while the step runs and while a report is open: a message box runs its own event
    // loop, in which a live timer would start the next step.
    Timer->stop();
    const setup::Installer::StepResult r = installer_.TimerTimer();
    LabelCopingFile->setText(fromUtf8(installer_.text()));
    if (r.stopped) {  // no program to install, or the desktop refused the registration: stop here
        reportError(fromUtf8(r.error));
        // The timer stays stopped and the bar keeps its last value. Cancel is still enabled, and
        // pressing it brings up the exit button.
        return;
    }
    // 210 ms as a rule, 2100 ms after an error, so that its text can be read before the next step
    // replaces it.
    Timer->setInterval(r.intervalMs);
    Timer->start();
    ProgressBarAll->setValue(r.progress);
    if (!r.finished) return;
    // The last step has started the timer again like the others, so it must be stopped here.
    Timer->stop();
    if (installer_.succeeded()) {
        SpeedButtonGotcha->setText(QStringLiteral("Готово"));
        // After success there is nothing left to cancel.
        SpeedButtonCancel->setEnabled(false);
    } else {
        SpeedButtonGotcha->setText(QStringLiteral("Выход"));
    }
    SpeedButtonGotcha->show();
}

// Ends the run by stopping the timer, so no further step starts. Nothing is rolled back: folders,
// copies and entries made by the earlier steps remain.
void TFormSetup::SpeedButtonCancelClick() {
    SpeedButtonCancel->setEnabled(false);
    SpeedButtonGotcha->setText(QStringLiteral("Выход"));
    SpeedButtonGotcha->show();
    Timer->stop();
    // Replaces the text of the last step that ran.
    LabelCopingFile->setText(QString::fromUtf8(setup::CancelledText));
}
