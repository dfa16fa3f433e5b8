// The console run as an operator runs it, in a process of its own, for the
// benchmarks that drive it from outside: a working folder with the show, a
// rig and the settings, and the virtual interface capturing every frame.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct ConsoleProcess {
    QTemporaryDir home;
    QString capture = home.filePath(QStringLiteral("capture.dmx"));
    QProcess process;

    // show: the show's 81920 bytes; settings: Orvy.ini's sections beyond the
    // one that opens the show.
    ConsoleProcess(const QByteArray& show, const QByteArray& settings) {
        QDir(home.path()).mkpath(QStringLiteral("SHOW"));
        const QString path = home.filePath(QStringLiteral("SHOW/Bench.orv"));
        write(path, show);
        write(home.filePath(QStringLiteral("SHOW/orvaEdit.col")), QByteArray(16384, '\0'));
        write(home.filePath(QStringLiteral("SHOW/Orvy.ini")), "[LastFile]\nPath=" + path.toUtf8() + "\n" + settings);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTIS_HOME"), home.path());
        env.insert(QStringLiteral("ORVANTIS_DMX_CAPTURE"), capture);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
    }
    // Runs program (through launcher with its arguments when one is given,
    // e.g. prlimit); false when it does not start.
    bool start(const QString& program, const QStringList& launcher = {}) {
        if (launcher.isEmpty()) process.start(program, {});
        else process.start(launcher.first(), launcher.mid(1) << program);
        return process.waitForStarted();
    }

private:
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};
