// "Приборы": a fixture chosen from the library by filter, patched twice in
// a row; the names, colours and pictures it writes; an overlap refused; the
// rig kept beside the show and back after reopening; a list imported with
// a bad line. The library of the test's own (ORVANTIS_FIXTURES).
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <fstream>

#include "console/FixturesPage.h"
#include "console/ShowFiles.h"
#include "show/ChannelNames.h"
#include "show/ColorEdit.h"
#include "show/GoboHints.h"
#include "show/ShowFile.h"
#include "tests/console/ConsoleFixture.h"

namespace {

const char* const Wash =
    "<?xml version=\"1.0\"?><!DOCTYPE FixtureDefinition><FixtureDefinition>"
    "<Manufacturer>Acme Lighting Professional Systems</Manufacturer><Model>Wash Beam Spot 2000 Extended</Model>"
    "<Type>Moving Head</Type>"
    "<Channel Name=\"Dimmer\" Preset=\"IntensityDimmer\"/><Channel Name=\"Red\" Preset=\"IntensityRed\"/>"
    "<Channel Name=\"Tilt\" Preset=\"PositionTilt\"><Capability Min=\"0\" Max=\"127\">Up</Capability>"
    "<Capability Min=\"128\" Max=\"255\">Down</Capability></Channel>"
    "<Mode Name=\"3 channel\"><Channel Number=\"0\">Dimmer</Channel><Channel Number=\"1\">Red</Channel>"
    "<Channel Number=\"2\">Tilt</Channel></Mode></FixtureDefinition>";

}  // namespace

class FixturesPageTest : public QObject {
    Q_OBJECT
    ConsoleFixture fx_;

    // Opened from "Опции", as an operator does: the library is read when the window is first shown.
    FixturesPage& open(TBaseForm& f) {
        auto* page = f.findChild<FixturesPage*>(QStringLiteral("TabSheetFixtures"));
        f.findChild<QAbstractButton*>(QStringLiteral("SpeedButtonFixtures"))->click();
        if (!page->isVisible()) qFatal("the fixtures window did not open");
        return *page;
    }
    void patch(FixturesPage& page, int first, int count) {
        page.EditFixtureFilter->setText(QStringLiteral("spot 2000 EXTENDED"));  // case and words as typed
        QCOMPARE(page.ListFixtureMakers->count(), 1);
        QCOMPARE(page.ListFixtureModels->count(), 1);
        QCOMPARE(page.ComboFixtureMode->count(), 1);
        page.SpinFixtureAddress->setValue(first);
        page.SpinFixtureCount->setValue(count);
        page.ButtonFixtureAdd->click();
    }

private slots:
    void init() {
        fx_.setUpHome();
        QDir().mkpath(fx_.inHome(QStringLiteral("library")));
        std::ofstream(fx_.inHome(QStringLiteral("library/wash.qxf")).toStdString()) << Wash;
        std::ofstream(fx_.inHome(QStringLiteral("library/cut.qxf")).toStdString()) << "<FixtureDefinition><Manufacturer>";
        qputenv("ORVANTIS_FIXTURES", fx_.inHome(QStringLiteral("library")).toUtf8());
    }
    void cleanup() { fx_.closeWindow(); }

    void twoFixturesArePatchedNamedAndColouredAndComeBackWithTheShow() {
        TBaseForm& f = fx_.start();
        FixturesPage& page = open(f);
        // A definition that cannot be read is listed with the reason, never fatal.
        QVERIFY(page.LabelFixtureState->text().contains(QStringLiteral("не прочитано файлов: 1")));
        QVERIFY(page.LabelFixtureState->toolTip().contains(QStringLiteral("cut.qxf: XML")));
        patch(page, 10, 2);
        QCOMPARE(page.ListRig->rowCount(), 2);
        QCOMPARE(page.ListRig->item(1, 5)->text(), QStringLiteral("13–15"));
        QCOMPARE(page.SpinFixtureAddress->value(), 16);
        QCOMPARE(orv::loadName(f.image(), 10), std::string("1 Dimmer"));
        QCOMPARE(orv::loadName(f.image(), 14), std::string("2 Red"));
        orv::ColorEditData colours;
        QVERIFY(orv::LoadColorEdit(fx_.inShowDir(QStringLiteral("orvaEdit.col")).toStdString(), colours).ok());
        QCOMPARE(int(colours.goboHint[11]), int(orv::HintRed));
        QCOMPARE(int(colours.goboHint[12]), int(orv::HintTilt));
        QVERIFY(colours.separatorRed[13] + colours.separatorGreen[13] > 0);
        QVERIFY(colours.nameBlue[10] != colours.nameBlue[13]);

        // The strip of a patched channel lists its capabilities; a right-click
        // offers them, and the one chosen sets the scene's level to its middle, with undo.
        auto* tilt = f.findChild<QScrollBar*>(QStringLiteral("ScrollBar12"));
        QVERIFY(tilt->toolTip().contains(QStringLiteral("128–255 Down")));
        QVERIFY(f.findChild<QScrollBar*>(QStringLiteral("ScrollBar9"))->toolTip().isEmpty());
        emit tilt->customContextMenuRequested({2, 2});
        auto* menu = tilt->findChild<QMenu*>(QStringLiteral("MenuStripCapabilities"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(int(f.image().DataRead(f.image().currentScene(), 12)), 192);
        QVERIFY(f.core().undoHeld());

        // Overlapping: refused with a message, nothing placed.
        patch(page, 15, 1);
        QCOMPARE(fx_.dialogs.errors.size(), 1);
        QVERIFY(fx_.dialogs.errors.front().contains(QStringLiteral("канал 15 уже занят")));
        QCOMPARE(page.ListRig->rowCount(), 2);

        // A label edited in place renames its channels.
        page.ListRig->item(0, 1)->setText(QStringLiteral("Left"));
        QCOMPARE(orv::loadName(f.image(), 10), std::string("Left Dimmer"));

        // Saved, the rig goes beside the show; a show opened without one has none; reopened, it is back.
        const QString show = fx_.inShowDir(QStringLiteral("Rigged.orv"));
        fx_.dialogs.saveAnswers.push_back(show);
        f.files().SaveFileAs();
        QVERIFY(QFile::exists(show + QStringLiteral(".rig")));
        const QString plain = fx_.inShowDir(QStringLiteral("Plain.orv"));
        orv::ShowImage empty;
        QVERIFY(orv::writeShowFile(plain.toStdString(), empty).ok());
        f.files().openShow(plain);
        page.showRig();
        QCOMPARE(page.ListRig->rowCount(), 0);
        f.files().openShow(show);
        page.showRig();
        QCOMPARE(page.ListRig->rowCount(), 2);
        QCOMPARE(page.ListRig->item(0, 1)->text(), QStringLiteral("Left"));
        QCOMPARE(orv::loadName(f.image(), 10), std::string("Left Dimmer"));
    }

    void anImportedListPlacesWhatItCanAndNamesTheBadLine() {
        TBaseForm& f = fx_.start();
        FixturesPage& page = open(f);
        const QString list = fx_.inHome(QStringLiteral("rig.csv"));
        std::ofstream(list.toStdString()) << "# from a spreadsheet\n"
                                             "1;Acme Lighting Professional Systems;Wash Beam Spot 2000 Extended;3 channel;A\n"
                                             "2;Acme Lighting Professional Systems;Wash Beam Spot 2000 Extended;3 channel;B\n"
                                             "100;Acme Lighting Professional Systems;Wash Beam Spot 2000 Extended;3 channel;C\n";
        fx_.dialogs.openAnswers.push_back(list);
        f.findChild<QAction*>(QStringLiteral("FixtureImportItem"))->trigger();
        QCOMPARE(page.ListRig->rowCount(), 2);
        QCOMPARE(fx_.dialogs.errors.size(), 1);
        QVERIFY2(fx_.dialogs.errors.front().contains(QStringLiteral("строка 3")), qPrintable(fx_.dialogs.errors.front()));
        QCOMPARE(orv::loadName(f.image(), 100), std::string("C Dimmer"));
        // And out again, in the same format.
        const QString out = fx_.inHome(QStringLiteral("out.rig"));
        fx_.dialogs.saveAnswers.push_back(out);
        f.findChild<QAction*>(QStringLiteral("FixtureExportItem"))->trigger();
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("100;Acme Lighting Professional Systems;Wash Beam Spot 2000 Extended;3 channel;C"));
    }
};

QTEST_MAIN(FixturesPageTest)
#include "FixturesPageTest.moc"
