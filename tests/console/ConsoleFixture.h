// A fresh working folder for each window test, already holding a colour-edit
// file (so start-up has nothing to ask), and the main window on a driver of
// the test's choice with its questions answered from a script.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "console/Base.h"
#include "tests/console/ScriptedDialogs.h"
#include "tests/output/FakeDriver.h"

class ConsoleFixture {
public:
    // In init(): a new home and fresh answers.
    void setUpHome() {
        home = std::make_unique<QTemporaryDir>();
        qputenv("ORVANTIS_HOME", home->path().toUtf8());
        QDir().mkpath(inShowDir({}));
        std::ofstream(inShowDir(QStringLiteral("orvaEdit.col")).toStdString(), std::ios::binary)
            << std::string(16384, '\0');
        dialogs = ScriptedDialogs();
    }
    // In cleanup(): the closing sequence asks once; unanswered, it cancels.
    void closeWindow() {
        if (form) form->close();
        form.reset();
    }
    TBaseForm& start(std::unique_ptr<orv::DmxDriver> driver = nullptr) {
        if (!driver) driver = std::make_unique<orv::test::FakeDriver>();
        form = std::make_unique<TBaseForm>(std::move(driver), &dialogs);
        form->startOutput();
        return *form;
    }
    QString inHome(const QString& name) const { return home->filePath(name); }
    QString inShowDir(const QString& name) const { return home->filePath(QStringLiteral("SHOW/") + name); }

    std::unique_ptr<QTemporaryDir> home;
    ScriptedDialogs dialogs;
    std::unique_ptr<TBaseForm> form;
};
