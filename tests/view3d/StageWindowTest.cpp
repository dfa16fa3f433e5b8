/*
 * Tests the placement sliders, the 3D window and the strobe on a console form started anew for
 * each test function. Widgets are moved and clicked as an operator would, then the shared fixture
 * table, the captions or the strobe level are compared. The strobe test ends by driving the output
 * tick itself with made-up times.
 */
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <chrono>
#include <vector>

#include "console/OptionsPage.h"
#include "tests/console/ConsoleFixture.h"
#include "output/OutputEngine.h"
#include "view3d/FixturePlacement.h"
#include "view3d/f3Dorva.h"

class StageWindowTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;
    FixturePlacementGroup& placement() { return *fx_.form->options().placement; }
    orv::FixtureTable& table() { return fx_.form->fixtures(); }

private slots:
    // Qt Test calls init() before and cleanup() after every test slot. The home is set up only
    // here, so a restart inside a test finds what was saved.
    void init() {
        fx_.setUpHome();
        fx_.start();
    }
    void cleanup() { fx_.closeWindow(); }

    void nothingIsWrittenWithoutEnableRecord() {
        FixturePlacementGroup& p = placement();
        // Fixture 5 starts at X 0 and type Off; with the record box unticked neither the slider
        // nor the HEAD button may change that.
        p.ScrollBarNomberDev->setValue(5);
        QCOMPARE(p.LabelNomberPosDevice->text(), QStringLiteral("Device: 5"));
        p.ScrollBarXdev->setValue(60);
        p.typeButtons[0]->click();
        QCOMPARE(int(table().get(5, orv::Dev::X)), 0);
        QCOMPARE(table().type(5), orv::DevType::Off);
        QCOMPARE(p.CheckBoxFixX->text(), QStringLiteral("<Fix X 60"));  // the caption follows anyway
        p.CheckBoxEnableRecord->setChecked(true);
        // 61, not 60 again: QScrollBar emits valueChanged only on a real change, so repeating 60
        // would send nothing to the table.
        p.ScrollBarXdev->setValue(61);
        p.ScrollBarYdev->setValue(50);
        p.ScrollBarZdev->setValue(200);
        p.typeButtons[0]->click();
        QCOMPARE(int(table().get(5, orv::Dev::X)), 61);
        // Y is stored mirrored: slider 50 becomes 255 - 50 = 205, and the caption shows the stored
        // value.
        QCOMPARE(int(table().get(5, orv::Dev::Y)), 205);
        QCOMPARE(p.CheckBoxFixY->text(), QStringLiteral("<Fix Y 205"));
        QCOMPARE(int(table().get(5, orv::Dev::Z)), 200);
        QCOMPARE(table().type(5), orv::DevType::Head);
        p.typeButtons[3]->click();
        QCOMPARE(table().type(5), orv::DevType::Off);
    }

    void fixBoxesKeepASliderAcrossAFixtureChange() {
        FixturePlacementGroup& p = placement();
        p.CheckBoxEnableRecord->setChecked(true);
        // Fixture 9 is filled directly in the table; its Y of 155 must come back as slider 100.
        table().set(9, orv::Dev::X, 150);
        table().set(9, orv::Dev::Y, 255 - 100);
        table().set(9, orv::Dev::Z, 30);
        p.ScrollBarXdev->setValue(70);
        p.CheckBoxFixX->setChecked(true);
        // Selecting 9 loads Y and Z into their sliders while the fixed X stays at 70, so slider
        // and table (150) differ even with recording on.
        p.ScrollBarNomberDev->setValue(9);
        QCOMPARE(p.ScrollBarXdev->value(), 70);  // fixed: kept
        QCOMPARE(p.ScrollBarYdev->value(), 100);
        QCOMPARE(p.ScrollBarZdev->value(), 30);
        QCOMPARE(p.CheckBoxFixX->text(), QStringLiteral("<Fix X 70"));
        QCOMPARE(p.CheckBoxFixZ->text(), QStringLiteral("<Fix Z 30"));
        QCOMPARE(int(table().get(9, orv::Dev::X)), 150);  // not written by the selection
    }

    void panTiltAndWidthOnlyForAPar() {
        FixturePlacementGroup& p = placement();
        p.CheckBoxEnableRecord->setChecked(true);
        p.ScrollBarNomberDev->setValue(3);
        p.typeButtons[0]->click();  // a head
        p.ScrollBarRotatx->setValue(10);
        p.ScrollBarWide->setValue(90);
        QCOMPARE(int(table().get(3, orv::Dev::RotX)), 0);
        QCOMPARE(int(table().get(3, orv::Dev::Wide)), 0);
        p.typeButtons[2]->click();  // a par
        // 11 and 91 make the sliders signal again once the type is a par; 10 and 90 are already
        // set.
        p.ScrollBarRotatx->setValue(11);
        p.ScrollBaRotaty->setValue(12);
        p.ScrollBarWide->setValue(91);
        QCOMPARE(int(table().get(3, orv::Dev::RotX)), 11);
        QCOMPARE(int(table().get(3, orv::Dev::RotY)), 12);
        QCOMPARE(int(table().get(3, orv::Dev::Wide)), 91);
    }

    void thePlacementIsKeptInTheColourFile() {
        FixturePlacementGroup& p = placement();
        p.CheckBoxEnableRecord->setChecked(true);
        p.ScrollBarNomberDev->setValue(20);
        p.typeButtons[2]->click();
        p.ScrollBarXdev->setValue(44);
        // Closing and starting without a new setUpHome() takes the placement through storage. p
        // belongs to the form before the restart, so the checks go through table().
        fx_.closeWindow();
        fx_.start();
        QCOMPARE(table().type(20), orv::DevType::Par);
        QCOMPARE(int(table().get(20, orv::Dev::X)), 44);
    }

    // The placement group speaks Russian, as the whole console does.
    void thePlacementGroupHasNoEnglishLabels() {
        // English words are sought on the whole form, the Russian ones only in the placement
        // group.
        for (const QLabel* label : fx_.form->findChildren<QLabel*>())
            for (const char* english : {"Pan", "Tilt", "Width"})
                QVERIFY2(label->text() != QLatin1String(english), english);
        QStringList texts;
        for (const QLabel* label : fx_.form->options().placement->findChildren<QLabel*>()) texts << label->text();
        for (const QString& russian : {QStringLiteral("Поворот"), QStringLiteral("Наклон"), QStringLiteral("Ширина луча")})
            QVERIFY2(texts.contains(russian), qPrintable(russian));
    }

    // Without OpenGL the window says so; either way it is square and black.
    void theWindowStandsWithOrWithoutOpenGL() {
        Tform3Dorva window(table(), fx_.form->stageFeed());
        QCOMPARE(window.windowTitle(), QStringLiteral("3D wiever"));
        QCOMPARE(window.Timer3D->interval(), 33);
        // Nothing of OpenGL before it is first shown: the drivers stay unloaded.
        QVERIFY(!window.view() && !window.noOpenGL());
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.view() || window.noOpenGL());
        if (window.noOpenGL()) QVERIFY(window.noOpenGL()->text().contains(QStringLiteral("OpenGL")));
        // From its first showing the view fills the square window: no strip below it.
        QWidget* view = window.view() ? static_cast<QWidget*>(window.view()) : window.noOpenGL();
        QCOMPARE(window.size(), QSize(325, 325));
        QTRY_COMPARE(view->geometry(), window.rect());
        window.resize(400, 300);
        // The correction arrives through a resize event, so the check polls until 400 × 300 has
        // become 400 × 400.
        QTRY_COMPARE(window.height(), window.width());
        QCOMPARE(window.width(), 400);
    }

    // The strobe changes every 300 ms: while the show plays, every third tick
    // of the output tick's display clock.
    void theStrobeChangesEvery300ms() {
        auto* strobe = fx_.form->findChild<QTimer*>(QStringLiteral("Timerstrob"));
        QVERIFY(strobe);
        QCOMPARE(strobe->interval(), 300);
        const auto before = fx_.form->stageFeed().strobe();
        QTRY_VERIFY_WITH_TIMEOUT(fx_.form->stageFeed().strobe() != before, 1000);  // stopped, on the window's clock

        auto& engine = fx_.form->engine();
        // The engine's own tick stops here, leaving the loop below to supply the ticks with exact
        // times instead of real waiting.
        engine.stopTick();
        fx_.form->states().playing.set(true);
        engine.beatClock().restart(60000, std::chrono::steady_clock::now());  // no beat meanwhile
        auto& feed = fx_.form->stageFeed();
        const auto t0 = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        std::vector<int> changes;
        auto shown = feed.strobe();
        for (int tick = 0; tick < 24; ++tick) {
            engine.tick(t0 + std::chrono::milliseconds(orv::OutputPeriod * tick));
            // Lets the window thread react to this tick before the strobe is read; otherwise a
            // change could be booked on a later tick.
            QCoreApplication::processEvents();
            if (feed.strobe() != shown) changes.push_back(tick);
            shown = feed.strobe();
        }
        QCOMPARE(changes.size(), std::size_t{4});  // 1.2 s of ticks
        // Six ticks of 50 ms make 300 ms. A first change on tick 0 is followed by 6, 12 and 18;
        // any start from 0 to 5 gives four changes in 24 ticks.
        for (std::size_t i = 1; i < changes.size(); ++i) QCOMPARE(changes[i] - changes[i - 1], 6);
    }
};

QTEST_MAIN(StageWindowTest)
#include "StageWindowTest.moc"
