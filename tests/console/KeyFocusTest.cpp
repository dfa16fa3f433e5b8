// The key map against the focus: whatever the operator clicked last, a key
// does what the map says and nothing else; a field that takes text or
// numbers owns its keys. Keys come as the window system delivers them: the
// shortcut check first, then the key event with its scan code.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "console/FaderPage.h"
#include "console/KeyControl.h"
#include "console/OptionsPage.h"
#include "output/OutputEngine.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include <QPushButton>

#include "surfaces/RemoteOptions.h"
#include "surfaces/RemoteService.h"
#include "tests/console/ConsoleFixture.h"

// Qt's own step before a key press: a shortcut takes the key, or the focused
// widget is asked whether it wants it (QTest uses the same).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

// X11 key codes of the physical keys.
struct PhysicalKey {
    int qtKey;
    quint32 scan;
    const char* text;
};
constexpr PhysicalKey Space{Qt::Key_Space, 65, " "}, Zero{Qt::Key_0, 19, "0"}, One{Qt::Key_1, 10, "1"},
    F2{Qt::Key_F2, 68, ""}, F5{Qt::Key_F5, 71, ""}, Menu{Qt::Key_Menu, 135, ""}, End{Qt::Key_End, 115, ""},
    KeyC{Qt::Key_C, 54, "c"}, KeyN{Qt::Key_N, 57, "n"}, Ctrl{Qt::Key_Control, 37, ""}, KeyO{Qt::Key_O, 32, "o"},
    KeyS{Qt::Key_S, 39, "s"}, KeyW{Qt::Key_W, 25, "w"};

constexpr int PictureChannel = 200;  // every picture lights this channel at its own level
int pictureLevel(int picture) { return 100 + picture; }

}  // namespace

class KeyFocusTest : public QObject {
    Q_OBJECT

private:
    ConsoleFixture fx_;

    TBaseForm& start() {
        orv::ShowImage show;
        show.set(orv::param::LastScene, 3);
        for (std::size_t p = 0; p < orv::PictureCount; ++p) {
            show.set(orv::pictureFlagByte(p, PictureChannel), 1);
            show.set(orv::pictureLevelByte(p, PictureChannel), static_cast<std::uint8_t>(pictureLevel(static_cast<int>(p))));
        }
        for (int s = 0; s <= 3; ++s) show.DataWrite(static_cast<std::uint8_t>(s), 1, 50);
        const QString path = fx_.inShowDir(QStringLiteral("Keys.orv"));
        if (!orv::writeShowFile(path.toStdString(), show).ok()) qFatal("no show");
        orv::Settings s;
        s.lastFile = path.toStdString();
        orv::WriteIniFile(fx_.inShowDir(QStringLiteral("Orvy.ini")).toStdString(), s);
        TBaseForm& f = fx_.start();
        f.engine().stopTick();
        f.show();
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f)) qFatal("the window never became active");
        return f;
    }

    static QWidget* target(TBaseForm& f) {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == &f ? focus : &f;
    }
    static void send(TBaseForm& f, QEvent::Type type, const PhysicalKey& k, Qt::KeyboardModifiers mods) {
        const QString text = mods & Qt::ControlModifier ? QString() : QString::fromLatin1(k.text);
        if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(target(f), 0, k.qtKey, mods, text, false, 1)) return;
        QKeyEvent e(type, k.qtKey, mods, k.scan, 0, 0, text);
        QApplication::sendEvent(target(f), &e);
    }
    static int outputAt(TBaseForm& f, int channel) {
        f.engine().tick();
        return f.engine().outputFrame().get(static_cast<std::size_t>(channel));
    }

private slots:
    void init() { fx_.setUpHome(); }
    void cleanup() { fx_.closeWindow(); }

    void keysAgainstFocus_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("heldLevel");      // channel 200 while the last key is held
        QTest::addColumn<int>("releasedLevel");  // and after every key is up
        QTest::addColumn<bool>("blackout");
        QTest::addColumn<QStringList>("questions");
        const QStringList none;
        const int space = pictureLevel(8), one = pictureLevel(0), c = pictureLevel(11), n = pictureLevel(14);
        for (const char* focus : {"start", "SpeedButtonNEW", "SpeedButtonPlay", "CheckBoxRepeat", "CheckBoxChsSpace",
                                  "ScrollBar1", "SpeedButton1", "PageControlInput"}) {
            const QString at = QString::fromLatin1(focus);
            QTest::newRow(qPrintable(at + ": Space")) << at << "Space" << space << 0 << false << none;
            QTest::newRow(qPrintable(at + ": 0")) << at << "0" << 0 << 0 << true << none;
            QTest::newRow(qPrintable(at + ": F2, F5, Menu, End")) << at << "F2 F5 Menu End" << 0 << 0 << false << none;
            QTest::newRow(qPrintable(at + ": Ctrl+C latches")) << at << "Ctrl+C" << c << c << false << none;
            QTest::newRow(qPrintable(at + ": Ctrl+N latches")) << at << "Ctrl+N" << n << n << false << none;
        }
        // The copy page's number box owns its keys: "1" and "0" are digits there.
        QTest::newRow("SpinEditChBeg: 1 0") << "SpinEditChBeg" << "1 0" << 0 << 0 << false << none;
        QTest::newRow("SpinEditChBeg: Space") << "SpinEditChBeg" << "Space" << 0 << 0 << false << none;
        QTest::newRow("start: 1") << "start" << "1" << one << 0 << false << none;
    }
    void keysAgainstFocus() {
        QFETCH(QString, focus);
        QFETCH(QString, keys);
        QFETCH(int, heldLevel);
        QFETCH(int, releasedLevel);
        QFETCH(bool, blackout);
        QFETCH(QStringList, questions);
        TBaseForm& f = start();
        QWidget* clicked = nullptr;
        if (focus == QStringLiteral("SpinEditChBeg")) {
            f.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(3);
            clicked = f.findChild<QWidget*>(focus);
            QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
            QTRY_COMPARE(QApplication::focusWidget(), clicked);
        } else if (focus != QStringLiteral("start")) {
            clicked = f.findChild<QWidget*>(focus);
            QVERIFY(clicked);
            if (auto* tabs = qobject_cast<QTabWidget*>(clicked)) clicked = tabs->tabBar();
            QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY2(QApplication::focusWidget() != clicked, "a click gave the control the focus");
        }
        // Whatever was clicked, the output starts from a known state.
        for (auto& picture : f.states().pictures) picture.set(false);
        f.states().blackout.set(false);
        f.states().crossfade.set(static_cast<int>(orv::CrossfadeMode::Off));
        const int level1 = outputAt(f, 1);  // channel 1 as the click left it
        auto& dialogs = fx_.dialogs;
        dialogs.questions.clear();
        const bool pasteBefore = f.menu().PasteFromBufferItem->isEnabled();
        const int spinBefore = focus == QStringLiteral("SpinEditChBeg") ? static_cast<QSpinBox*>(clicked)->value() : 0;

        std::vector<std::pair<PhysicalKey, Qt::KeyboardModifiers>> pressed;
        const QStringList sequence = keys.split(' ');
        for (const QString& k : sequence) {
            const bool ctrl = k.startsWith(QStringLiteral("Ctrl+"));
            const QString name = ctrl ? k.mid(5) : k;
            const std::map<QString, PhysicalKey> byName{{"Space", Space}, {"0", Zero}, {"1", One}, {"F2", F2}, {"F5", F5},
                                                        {"Menu", Menu}, {"End", End}, {"C", KeyC}, {"N", KeyN}};
            const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
            if (ctrl) send(f, QEvent::KeyPress, Ctrl, Qt::ControlModifier);
            send(f, QEvent::KeyPress, byName.at(name), mods);
            pressed.emplace_back(byName.at(name), mods);
            if (&k != &sequence.back()) {
                send(f, QEvent::KeyRelease, byName.at(name), mods);
                if (ctrl) send(f, QEvent::KeyRelease, Ctrl, Qt::NoModifier);
            }
        }
        QCOMPARE(outputAt(f, PictureChannel), heldLevel);
        const auto& [last, mods] = pressed.back();
        send(f, QEvent::KeyRelease, last, mods);
        if (mods & Qt::ControlModifier) send(f, QEvent::KeyRelease, Ctrl, Qt::NoModifier);
        QCOMPARE(outputAt(f, PictureChannel), releasedLevel);
        QCOMPARE(f.states().blackout.value(), blackout);
        QCOMPARE(outputAt(f, 1), blackout ? 0 : level1);
        QCOMPARE(dialogs.questions, questions);                                  // no "new show?" or other question
        QCOMPARE(f.menu().PasteFromBufferItem->isEnabled(), pasteBefore);       // Ctrl+C copied no scene
        QCOMPARE(f.windowTitle().contains(QStringLiteral("Keys.orv")), true);  // the show on stage is still the show
        if (focus == QStringLiteral("SpinEditChBeg") && keys == QStringLiteral("1 0"))
            QVERIFY(static_cast<QSpinBox*>(clicked)->value() != spinBefore || spinBefore == 10);
    }

    // A control that does take the keyboard's focus (reached with Tab, as an
    // operator may): with the map on, Space still only lights its picture and
    // the focused button is not pressed.
    void aMapKeyNeverReachesAFocusedButton() {
        TBaseForm& f = start();
        RemoteService service(f.controls(), fx_.inHome(QStringLiteral("remote.ini")).toStdString());
        auto* group = new RemoteOptions(service);
        f.options().addSurfaceGroup(group);
        const QString keyBefore = service.key();
        QWidget* button = group->ButtonRemoteKey;
        for (QWidget* w = button; w; w = w->parentWidget())
            if (auto* stack = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                stack->setCurrentWidget(w);
        QTRY_VERIFY(button->isVisible());
        button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        for (auto& picture : f.states().pictures) picture.set(false);
        f.states().crossfade.set(static_cast<int>(orv::CrossfadeMode::Off));  // a release shows at once
        send(f, QEvent::KeyPress, Space, Qt::NoModifier);
        QCOMPARE(outputAt(f, PictureChannel), pictureLevel(8));
        send(f, QEvent::KeyRelease, Space, Qt::NoModifier);
        QCOMPARE(outputAt(f, PictureChannel), 0);
        QCOMPARE(service.key(), keyBefore);  // "Новый ключ" was not pressed
    }

    // With the map on, the file shortcuts whose letters latch no picture run
    // their commands (not the conveyor's entry of that letter); the one that
    // does latch a picture (Ctrl+N) is not shown in the menu until the map is off.
    void fileShortcutsWorkWhereTheyLatchNoPicture() {
        TBaseForm& f = start();
        f.states().conveyorKeys.set(true);
        auto& dialogs = fx_.dialogs;
        const auto ctrl = [&f](const PhysicalKey& k) {
            send(f, QEvent::KeyPress, Ctrl, Qt::ControlModifier);
            send(f, QEvent::KeyPress, k, Qt::ControlModifier);
            send(f, QEvent::KeyRelease, k, Qt::ControlModifier);
            send(f, QEvent::KeyRelease, Ctrl, Qt::NoModifier);
        };
        ctrl(KeyO);
        QCOMPARE(dialogs.openAsked.size(), 1);  // "Открыть Шоу" asked for a file
        ctrl(KeyW);
        QCOMPARE(dialogs.saveAsked.size(), 1);  // "Сохранить Шоу как ..."
        const QString show = fx_.inShowDir(QStringLiteral("Keys.orv"));
        QFile::remove(show);
        ctrl(KeyS);
        QVERIFY2(QFile::exists(show), "Ctrl+S did not save the show");
        QCOMPARE(f.menu().OpenItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(f.menu().SaveItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY2(f.menu().NewItem->shortcut().isEmpty(), "the menu shows Ctrl+N, which latches picture N");
        f.states().keyboard.set(false);
        QCOMPARE(f.menu().NewItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        f.states().keyboard.set(true);
        QVERIFY(f.menu().NewItem->shortcut().isEmpty());
    }

    // Only the map's keys act; any other key only shows its code.
    void aKeyOutsideTheMapOnlyShowsItsCode() {
        TBaseForm& f = start();
        for (const PhysicalKey& k : {F2, F5, Menu, End}) {
            send(f, QEvent::KeyPress, k, Qt::NoModifier);
            QVERIFY(f.options().LabelKeySp->text().startsWith(QStringLiteral("NomberKey is ")));
            for (const auto& picture : f.states().pictures) QVERIFY(!picture.value());
            send(f, QEvent::KeyRelease, k, Qt::NoModifier);
        }
        QCOMPARE(f.image().lastScene(), 3);  // no conveyor load, no new show
        QVERIFY(!f.keys().ctrlHeld());        // End is no Ctrl
    }

    // One label shows the last key's code; the beam editor's page has its documented name.
    void theDocumentedNamesAreThereOnce() {
        TBaseForm& f = start();
        QCOMPARE(f.findChildren<QLabel*>(QStringLiteral("LabelKeySp")).size(), 1);
        QVERIFY(f.findChild<QWidget*>(QStringLiteral("TabSheetEdit")));
        QVERIFY(!f.findChild<QWidget*>(QStringLiteral("TabSheetEditXY")));
    }

    // With the keyboard switch off, the menu's shortcuts are the menu's again.
    void withTheKeyboardOffCtrlCCopiesTheScene() {
        TBaseForm& f = start();
        f.states().keyboard.set(false);
        QVERIFY(!f.menu().PasteFromBufferItem->isEnabled());
        send(f, QEvent::KeyPress, KeyC, Qt::ControlModifier);
        send(f, QEvent::KeyRelease, KeyC, Qt::ControlModifier);
        QVERIFY(f.menu().PasteFromBufferItem->isEnabled());
        QVERIFY(!f.states().pictures[11].value());
    }
};

QTEST_MAIN(KeyFocusTest)
#include "KeyFocusTest.moc"
