/*
 * Runs the setup window against a throwaway directory tree and checks what it shows and what it
 * leaves on disk. QtTest calls init before each test slot, so a slot can redirect paths_ before it
 * builds the window from them. A run is a chain of six timer steps, 0 to 5. One test lets the real
 * timer fire them; the failure and cancel tests call TimerTimer themselves and need not wait for
 * it.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "setup/Setup.h"

class SetupWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    setup::Paths paths_;

    QString text(const TFormSetup& w) const { return w.LabelCopingFile->text(); }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        const setup::fs::path base = dir_->path().toStdString();
        setup::fs::create_directories(base / "media" / "Orvantis");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a window reads it.
        std::ofstream(base / "media" / "Orvantis" / "Orvantis5_3") << "console";
        paths_.source = base / "media";
        paths_.root = base / "home" / "Kelmar";
        paths_.dataHome = base / "home" / ".local" / "share";
        paths_.configHome = base / "home" / ".config";
    }

    void windowStartsReady() {
        TFormSetup w(paths_);
        QCOMPARE(w.windowTitle(), QStringLiteral("Установка программы "));
        QCOMPARE(w.size(), QSize(674, 202));
        QCOMPARE(w.LabelNameProgramm->text(), QStringLiteral("Установка программы ORVANTIS "));
        QCOMPARE(w.LabelPathSetup->text(),
                 QStringLiteral("Директория установки: ") + QString::fromStdString(setup::folderText(paths_.programFolder())));
        QVERIFY(w.LabelCopingFile->text().isEmpty());
        // The window is never shown, so isVisible would be false here in any case; isVisibleTo
        // asks whether the button would appear along with its parent.
        QVERIFY(!w.SpeedButtonGotcha->isVisibleTo(&w));
        QCOMPARE(w.ProgressBarAll->value(), 0);
        QCOMPARE(w.Timer->interval(), 1000);
        QVERIFY(!w.Timer->isActive());
    }

    void cleanRunOnItsTimer() {
        TFormSetup w(paths_);
        QStringList texts;
        QList<int> progress;
        connect(w.Timer, &QTimer::timeout, &w, [&] {
            // Runs after the step's own handler: what the step left on screen.
            texts << w.LabelCopingFile->text();
            progress << w.ProgressBarAll->value();
        });
        w.ButtonSetup->click();
        QVERIFY(!w.ButtonSetup->isEnabled());
        // At the starting interval of 1000 ms six ticks take about six seconds, which fits the ten
        // allowed.
        QTRY_VERIFY_WITH_TIMEOUT(w.SpeedButtonGotcha->isVisibleTo(&w), 10000);
        // Counting from 0, tick n leaves the bar at 20 * n, so texts[3] belongs to the tick that
        // left 60.
        QCOMPARE(progress, (QList<int>{0, 20, 40, 60, 80, 100}));
        QCOMPARE(texts.last(), QStringLiteral("Установка прошла успешно"));
        QCOMPARE(texts[3], QStringLiteral("Создание дерева меню..."));
        QCOMPARE(texts[4], QStringLiteral("Регистрация расширений"));
        QCOMPARE(w.SpeedButtonGotcha->text(), QStringLiteral("Готово"));
        QVERIFY(!w.SpeedButtonCancel->isEnabled());
        QVERIFY(!w.Timer->isActive());
    }

    void unwritableRootEndsWithOneError() {
        setup::fs::create_directories(paths_.root.parent_path());
        std::ofstream((paths_.root.parent_path() / "plain").string()) << "x";
        // The parent is a regular file, so creating the folder fails whatever rights the user has,
        // root included.
        paths_.root = paths_.root.parent_path() / "plain" / "Kelmar";
        TFormSetup w(paths_);
        w.TimerTimer();
        w.TimerTimer();
        QVERIFY(text(w).endsWith(QStringLiteral(" не cоздана")));
        QCOMPARE(w.Timer->interval(), 2100);
        // Four more steps make six, as in a clean run: a folder that cannot be made is counted and
        // the steps still go on to the end.
        for (int i = 0; i < 4; ++i) w.TimerTimer();
        QCOMPARE(text(w), QStringLiteral("Установка не выполнена. Ошибок: 1"));
        QCOMPARE(w.SpeedButtonGotcha->text(), QStringLiteral("Выход"));
        QVERIFY(w.SpeedButtonGotcha->isVisibleTo(&w));
    }

    void cancelAfterTheCopyLeavesFilesAndRegistersNothing() {
        TFormSetup w(paths_);
        w.ButtonSetup->click();
        // The click starts the timer, but no event loop turns between these calls, so its own
        // ticks cannot add steps.
        for (int i = 0; i < 3; ++i) w.TimerTimer();  // steps 0, 1, 2: folder made, files copied
        w.SpeedButtonCancel->click();
        QCOMPARE(text(w), QStringLiteral("Установка прервана пользователем"));
        QVERIFY(!w.Timer->isActive());
        QVERIFY(!w.SpeedButtonCancel->isEnabled());
        QCOMPARE(w.SpeedButtonGotcha->text(), QStringLiteral("Выход"));
        QTest::qWait(400);
        QVERIFY(setup::fs::exists(paths_.root / "Orvantis" / "Orvantis5_3"));
        QVERIFY(!setup::fs::exists(paths_.applications()));
        QVERIFY(!setup::fs::exists(paths_.configHome / "mimeapps.list"));
    }

    void refusedRegistrationIsReportedAndStopsTheRun() {
        setup::fs::create_directories(paths_.configHome.parent_path());
        std::ofstream((paths_.configHome.parent_path() / "cfgfile").string()) << "x";
        paths_.configHome = paths_.configHome.parent_path() / "cfgfile" / "sub";
        TFormSetup w(paths_);
        QStringList reported;
        w.reportError = [&](const QString& t) { reported << t; };
        w.ButtonSetup->click();
        // Step 4 is the registration. Step 3 left the bar at 60 and the refused step does not
        // raise it to 80. Unlike the folder failure, this one halts the run, with Cancel still
        // enabled.
        for (int i = 0; i < 5; ++i) w.TimerTimer();
        QCOMPARE(reported.size(), 1);
        QVERIFY(!w.Timer->isActive());
        QVERIFY(w.SpeedButtonCancel->isEnabled());
        QVERIFY(!w.SpeedButtonGotcha->isVisibleTo(&w));
        QCOMPARE(w.ProgressBarAll->value(), 60);
    }
};

QTEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"
