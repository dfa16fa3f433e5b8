// Saves a picture of the main window on each input page, for looking at the
// layout: page_snapshots <folder>. Run under a display (xvfb-run).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "console/Base.h"
#include "console/GoboImages.h"
#include "editors/BeamEditorPage.h"
#include "editors/HandScan.h"
#include "view3d/f3Dorva.h"
#include "effects/Static.h"
#include <QToolButton>
#include "output/VirtualDriver.h"
#include "tests/console/ScriptedDialogs.h"

namespace {
// Lets the window lay itself out and paint.
void settle() {
    QEventLoop wait;
    QTimer::singleShot(300, &wait, &QEventLoop::quit);
    wait.exec();
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir home;
    qputenv("ORVANTIS_HOME", home.path().toUtf8());
    ScriptedDialogs dialogs;
    TBaseForm form(std::make_unique<orv::VirtualDriver>((home.path() + "/c.dmx").toStdString()), &dialogs);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlInput"));
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        settle();
        std::printf("page %d min %dx%d hint %dx%d\n", i, pages->widget(i)->minimumSizeHint().width(),
                    pages->widget(i)->minimumSizeHint().height(), pages->widget(i)->sizeHint().width(),
                    pages->widget(i)->sizeHint().height());
        form.grab().save(QDir(out).filePath(QStringLiteral("page%1.png").arg(i)));
    }
    // The settings pages and the channel-colour page, over the fader page.
    pages->setCurrentIndex(0);
    auto* settings = form.findChild<QTabWidget*>(QStringLiteral("PageControlUst"));
    auto* sequencer = form.findChild<QTabWidget*>(QStringLiteral("PageControlTemp"));
    for (int i = 0; i < settings->count(); ++i) {
        settings->setCurrentIndex(i);
        sequencer->setCurrentIndex(std::min(i, sequencer->count() - 1));
        settle();
        form.grab().save(QDir(out).filePath(QStringLiteral("settings%1.png").arg(i)));
    }
    // The beam editor with a generated circle over 32 scenes.
    form.image().set(orv::param::LastScene, 31);
    pages->setCurrentIndex(2);
    form.beamEditor().figureButtons[5]->click();
    settle();
    form.grab().save(QDir(out).filePath(QStringLiteral("beamCircle.png")));
    // The graph page with a ramp up and down over 32 scenes, and the hand-scan window.
    for (int sc = 0; sc < 32; ++sc) form.image().DataWrite(static_cast<std::uint8_t>(sc), 1, sc < 16 ? sc * 16 : (31 - sc) * 16);
    form.image().set(orv::param::CurrentScene, 0);
    pages->setCurrentIndex(1);
    settle();
    form.grab().save(QDir(out).filePath(QStringLiteral("graphRamp.png")));
    form.handScan().AreaItemClick();
    settle();
    form.handScan().grab().save(QDir(out).filePath(QStringLiteral("handScan.png")));
    form.handScan().close();
    // The 3D view with a rig of six heads and eight PAR cans lit from scene 0.
    {
        orv::FixtureTable& rig = form.fixtures();
        for (std::size_t d = 1; d <= 6; ++d) {
            rig.set(d, orv::Dev::Type, 1);
            rig.set(d, orv::Dev::X, static_cast<std::uint8_t>(40 + 35 * (d - 1)));
            rig.set(d, orv::Dev::Y, 230);
            rig.set(d, orv::Dev::Z, 90);
            const int k = static_cast<int>(d - 1);
            form.image().DataWrite(0, static_cast<std::uint8_t>(18 + 14 * k), 0);                // full
            form.image().DataWrite(0, static_cast<std::uint8_t>(19 + 14 * k), 40);               // width
            form.image().DataWrite(0, static_cast<std::uint8_t>(21 + 14 * k), 100 + 12 * k);     // pan
            form.image().DataWrite(0, static_cast<std::uint8_t>(22 + 14 * k), 255);              // tilt
            form.image().DataWrite(0, static_cast<std::uint8_t>(23 + 14 * k), k % 2 ? 255 : 0);  // red
            form.image().DataWrite(0, static_cast<std::uint8_t>(24 + 14 * k), k % 3 ? 255 : 0);  // blue
            form.image().DataWrite(0, static_cast<std::uint8_t>(25 + 14 * k), 128);              // green
        }
        for (std::size_t i = 0; i < 8; ++i) {
            const std::size_t d = 19 + i;
            rig.set(d, orv::Dev::Type, 3);
            rig.set(d, orv::Dev::X, static_cast<std::uint8_t>(30 + 28 * i));
            rig.set(d, orv::Dev::Y, 200);
            rig.set(d, orv::Dev::Z, 40);
            rig.set(d, orv::Dev::RotX, 127);
            rig.set(d, orv::Dev::RotY, 147 + 70);
            rig.set(d, orv::Dev::Wide, 30);
            form.image().DataWrite(0, static_cast<std::uint8_t>(1 + i), 255);
        }
        form.image().set(orv::param::CurrentScene, 0);
        Tform3Dorva stage(form.fixtures(), form.stageFeed());
        stage.resize(400, 400);
        stage.show();
        settle();
        settle();
        stage.grab().save(QDir(out).filePath(QStringLiteral("stage3d.png")));
    }
    // The static-picture editor.
    form.staticForm().ChaserItemClick();
    {
        settle();
    }
    form.staticForm().grab().save(QDir(out).filePath(QStringLiteral("pictureEditor.png")));
    form.staticForm().close();
    // The type pictures, 18 to a row, three times their size.
    QImage sheet(18 * 20, 8 * 20, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        for (int i = 0; i < GoboImageCount; ++i) p.drawPixmap((i % 18) * 20 + 2, (i / 18) * 20 + 2, goboImage(i));
    }
    sheet.scaled(sheet.size() * 3).save(QDir(out).filePath(QStringLiteral("pictures.png")));
    form.closeWithoutQuestions();
    return 0;
}
