#include "console/AboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int BlinkMs = 300;
}

QString TAboutForm::titleText() { return QStringLiteral("О программе"); }

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(titleText());
    auto* name = new QLabel(QStringLiteral("<b>Orvantis</b> — Программа управления приборами DMX512"), this);
    name->setObjectName(QStringLiteral("LabelProductName"));
    auto* version = new QLabel(QStringLiteral("Версия 5.3.1"), this);
    version->setObjectName(QStringLiteral("LabelVersion"));
    auto* makers = new QLabel(QStringLiteral("Разработчики Orvantis\nПульт для сцены: DMX512 через USB"), this);
    makers->setObjectName(QStringLiteral("LabelComments"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(makers);
    layout->addWidget(buttons);

    blink_ = new QTimer(this);
    blink_->setObjectName(QStringLiteral("TimerBlink"));
    blink_->setInterval(BlinkMs);
    // Off, the title is a space, not empty: an empty title would have the
    // window manager show the program's long name instead, cut.
    connect(blink_, &QTimer::timeout, this,
            [this] { setWindowTitle(windowTitle() == titleText() ? QStringLiteral(" ") : titleText()); });
    blink_->start();
}
