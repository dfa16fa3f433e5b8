// A stand-in for the desktop's RealtimeKit on a test's private bus:
// fake_realtimekit <bus address> grant|refuse. It answers the broker's
// properties and MakeThreadRealtime, prints each request as a line, and when
// granting does what the broker does: makes the thread SCHED_RR (the test
// runs as root).
#include <sched.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <cstdio>

class FakeKit : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(int MinNiceLevel READ minNiceLevel)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rtTimeUSecMax)

public:
    explicit FakeKit(bool grant) : grant_(grant) {}
    int maxRealtimePriority() const { return 15; }
    int minNiceLevel() const { return -15; }
    qlonglong rtTimeUSecMax() const { return 150000; }

public slots:
    void MakeThreadRealtime(quint64 thread, quint32 priority) {
        std::printf("MakeThreadRealtime %llu %u\n", static_cast<unsigned long long>(thread), priority);
        std::fflush(stdout);
        if (!grant_) {
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("refused"));
            return;
        }
        sched_param sp{};
        sp.sched_priority = static_cast<int>(priority);
        if (sched_setscheduler(static_cast<pid_t>(thread), SCHED_RR | SCHED_RESET_ON_FORK, &sp) != 0)
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("sched_setscheduler"));
    }

private:
    bool grant_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("fake"));
    FakeKit kit(QByteArray(argv[2]) == "grant");
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/RealtimeKit1"), &kit,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.freedesktop.RealtimeKit1")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "FakeRealtimeKit.moc"
