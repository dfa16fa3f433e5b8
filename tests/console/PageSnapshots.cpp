// Saves a picture of the main window on each input page, for looking at the
// layout: page_snapshots <folder>. Run under a display (xvfb-run).
#include <QApplication>
#include <QDir>
#include <QSpinBox>
#include <QPushButton>
#include <QLineEdit>
#include <QFile>
#include <QEventLoop>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "console/Base.h"
#include "console/OptionsPage.h"
#include "console/GoboImages.h"
#include "editors/BeamEditorPage.h"
#include "editors/HandScan.h"
#include "view3d/f3Dorva.h"
#include "effects/Static.h"
#include <QToolButton>
#include "output/VirtualDriver.h"
#include "show/SettingsFile.h"
#include "console/FixturesPage.h"
#include "surfaces/DmxInOptions.h"
#include "surfaces/TimecodeOptions.h"
#include "surfaces/TimecodeService.h"
#include "surfaces/DmxInService.h"
#include "surfaces/MidiOptions.h"
#include "surfaces/MidiService.h"
#include "surfaces/OscOptions.h"
#include "surfaces/OscService.h"
#include "surfaces/RemoteOptions.h"
#include "surfaces/RemoteService.h"
#include "surfaces/SyncOptions.h"
#include "surfaces/SyncService.h"
#include "core/Quantizer.h"
#include <QScrollArea>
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
    // Conveyor entries with names of every width, the widest of seven letters.
    {
        QDir().mkpath(home.filePath(QStringLiteral("SHOW")));
        orv::Settings settings;
        const char* names[] = {"Шоу с с", "Витрина", "ЖШЩЖШЩМ", "Two", "Finale"};
        for (std::size_t k = 0; k < 5; ++k) settings.conveyor[k] = std::string("/shows/") + names[k] + ".orv";
        orv::WriteIniFile(home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString(), settings);
    }
    // A fixture of the library's longest names, for the patch window.
    {
        QDir().mkpath(home.filePath(QStringLiteral("FIXTURES")));
        QFile qxf(home.filePath(QStringLiteral("FIXTURES/long.qxf")));
        if (qxf.open(QIODevice::WriteOnly))
            qxf.write("<?xml version=\"1.0\"?><FixtureDefinition><Manufacturer>Professional Entertainment Lighting "
                      "Systems International</Manufacturer><Model>Hybrid Beam Spot Wash Profile 2000 Extended Edition</Model>"
                      "<Channel Name=\"Dimmer\" Preset=\"IntensityDimmer\"/><Channel Name=\"Colour wheel rotation\">"
                      "<Group Byte=\"0\">Colour</Group></Channel><Channel Name=\"Pan\" Preset=\"PositionPan\"/>"
                      "<Mode Name=\"Standard 3 channel mode with the colour wheel in rotation\"><Channel Number=\"0\">Dimmer"
                      "</Channel><Channel Number=\"1\">Colour wheel rotation</Channel><Channel Number=\"2\">Pan</Channel>"
                      "</Mode></FixtureDefinition>");
    }
    ScriptedDialogs dialogs;
    TBaseForm form(std::make_unique<orv::VirtualDriver>((home.path() + "/c.dmx").toStdString()), &dialogs);
    form.startOutput();
    // The browser remote switched on, as the program puts it on the options page.
    RemoteService remote(form.controls(), home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString());
    form.options().addSurfaceGroup(new RemoteOptions(remote));
    remote.setPort(19811);
    remote.setEnabled(true);
    OscService osc(form.controls(), home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString());
    form.options().addSurfaceGroup(new OscOptions(osc));
    osc.setPort(19812);
    osc.setEnabled(true);
    MidiService midi(form.controls(), home.filePath(QStringLiteral("SHOW/Orvy-midi.ini")).toStdString());
    form.options().addSurfaceGroup(new MidiOptions(midi));
    SyncService sync(form.controls(), form.engine(), form.image(), home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString(), &midi);
    sync.setQuantizer(&form.quantizer());
    form.options().addSurfaceGroup(new SyncOptions(sync));
    // DMX input switched on (no olad here: it says so), the surface mode with two bindings.
    {
        orv::DmxInputSettings in;
        in.enabled = true;
        in.universe = 2;
        in.mode = "surface";
        orv::WriteDmxInputSettings(home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString(), in);
        QFile bindings(home.filePath(QStringLiteral("SHOW/Orvy-dmxin.ini")));
        if (bindings.open(QIODevice::WriteOnly)) bindings.write("[DmxIn]\nin:1=picture/1\nin:2=blackout,toggle\n");
    }
    DmxInService dmxIn(form.controls(), form.engine(), home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString(),
                       home.filePath(QStringLiteral("SHOW/Orvy-dmxin.ini")).toStdString());
    form.options().addSurfaceGroup(new DmxInOptions(dmxIn));
    // The timecode's tab, MTC chosen and no code coming.
    {
        orv::TimecodeSettings tc;
        tc.source = "mtc";
        orv::WriteTimecodeSettings(home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString(), tc);
    }
    TimecodeService timecode(form.controls(), home.filePath(QStringLiteral("SHOW/Orvy.ini")).toStdString(), &midi);
    form.options().addSurfaceGroup(new TimecodeOptions(timecode));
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
    // After clicks on buttons and boxes no focus frame stays on them; a
    // number box clicked into shows its own.
    pages->setCurrentIndex(3);
    settle();
    for (const char* name : {"SpeedButtonPlay", "CheckBoxRepeat", "SpeedButtonNEW"})
        if (auto* w = form.findChild<QWidget*>(QString::fromLatin1(name))) QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    if (auto* box = form.findChild<QWidget*>(QStringLiteral("SpinEditChBeg"))) QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    settle();
    form.grab().save(QDir(out).filePath(QStringLiteral("focus.png")));
    // The options page with each surface's tab (the remote, OSC, MIDI).
    if (auto* surfaces = form.findChild<QTabWidget*>(QStringLiteral("TabSurfaces"))) {
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(surfaces)) pages->setCurrentIndex(i);
        for (int i = 0; i < surfaces->count(); ++i) {
            surfaces->setCurrentIndex(i);
            if (auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollOptions"))) scroll->ensureWidgetVisible(surfaces);
            settle();
            form.grab().save(QDir(out).filePath(QStringLiteral("surface%1.png").arg(i)));
        }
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
    // The DMX monitor over the ramp's first scene.
    form.showDmxMonitor();
    settle();
    if (auto* monitor = form.findChild<QWidget*>(QStringLiteral("DmxMonitorForm"))) {
        monitor->grab().save(QDir(out).filePath(QStringLiteral("dmxMonitor.png")));
        monitor->close();
    }
    // The patch window with two of the long-named fixtures placed.
    if (auto* rig = form.findChild<FixturesPage*>(QStringLiteral("TabSheetFixtures"))) {
        rig->open();
        settle();
        rig->EditFixtureFilter->setText(QStringLiteral("hybrid beam"));
        rig->SpinFixtureAddress->setValue(20);
        rig->SpinFixtureCount->setValue(2);
        rig->ButtonFixtureAdd->click();
        settle();
        rig->grab().save(QDir(out).filePath(QStringLiteral("fixtures.png")));
        rig->close();
    }
    // The 3D view of the demonstration rig (written at this first start)
    // with the demonstration show's scene 3 on it.
    {
        form.files().openShow(home.path() + QStringLiteral("/SHOW/Demo.orv"));
        form.image().set(orv::param::CurrentScene, 3);
        Tform3Dorva stage(form.fixtures(), form.stageFeed());
        stage.resize(400, 400);
        stage.show();
        for (int i = 0; i < 6; ++i) settle();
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
