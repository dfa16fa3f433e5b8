// A JACK server of the test's own (jackd with its dummy driver), under a
// name of its own so that no desktop server is touched; the process's
// environment names it for every client the test opens.
#pragma once

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace orv::test {

// JACK ends a client's thread by cancelling it wherever it stands, and a
// thread cancelled while a message is being taken (allocated) leaves the
// allocator locked for the whole process. A port of the test's own that
// hears the console is closed first, and its client only after the cycle
// under way has ended: declare one of these right after the port.
struct QuietClose {
    RtMidi& port;
    ~QuietClose() {
        try {
            port.closePort();
        } catch (const RtMidiError&) {
        }
        QTest::qSleep(40);
    }
};

inline void quietMidi(RtMidiError::Type type, const std::string&, void* failed) {
    if (failed && type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) *static_cast<bool*>(failed) = true;
}

// The one port of that kind whose name holds "Orvantis", or -1 while there
// is none, or still another (a console before this one, going away).
template <typename Port>
int orvantisPort(Port& port) {
    int found = -1;
    for (unsigned i = 0; i < port.getPortCount(); ++i)
        if (port.getPortName(i).find("Orvantis") != std::string::npos) {
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    return found;
}

class JackServer {
public:
    // Empty on success, else what went wrong.
    QString start(int periodFrames) {
        name = QStringLiteral("orvantis-test-%1").arg(QCoreApplication::applicationPid());
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        qputenv("JACK_NO_START_SERVER", "1");
        jackd.setProcessChannelMode(QProcess::MergedChannels);
        // A generous client timeout: on a loaded machine a client that misses
        // a cycle must not be thrown out of the server.
        jackd.start(QStringLiteral("jackd"), {QStringLiteral("-n"), name, QStringLiteral("--no-realtime"), QStringLiteral("-t"),
                                              QStringLiteral("10000"), QStringLiteral("-d"), QStringLiteral("dummy"),
                                              QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                                              QString::number(periodFrames)});
        if (!jackd.waitForStarted(5000)) return QStringLiteral("jackd (Debian jackd2) does not start");
        for (int i = 0; i < 100; ++i) {
            QTest::qWait(50);
            try {
                bool failed = false;
                RtMidiOut probe(RtMidi::UNIX_JACK, "probe");
                probe.setErrorCallback(&quietMidi, &failed);
                probe.openVirtualPort("probe");
                if (!failed) return {};
            } catch (const RtMidiError&) {
            }
        }
        return QStringLiteral("the JACK server did not come up: ") + QString::fromLocal8Bit(jackd.readAll());
    }
    ~JackServer() {
        jackd.terminate();
        jackd.waitForFinished(5000);
    }

    QString name;
    QProcess jackd;
};

}  // namespace orv::test
