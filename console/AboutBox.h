// The About box: program name, version and the makers' lines; its title
// blinks every 300 ms while it is open.
#pragma once

#include <QDialog>

class QTimer;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    static QString titleText();

private:
    QTimer* blink_ = nullptr;
};
