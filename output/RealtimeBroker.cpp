#include "output/RealtimeBroker.h"

#include "output/OutputEngine.h"

#include <sys/resource.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <algorithm>

namespace {

const QString Service = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString Path = QStringLiteral("/org/freedesktop/RealtimeKit1");
constexpr int CallTimeoutMs = 2000;

// A property of the broker, or `fallback` where it has none.
qlonglong property(const QDBusConnection& bus, const QString& name, qlonglong fallback) {
    QDBusInterface props(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    props.setTimeout(CallTimeoutMs);
    const QDBusReply<QDBusVariant> reply = props.call(QStringLiteral("Get"), Service, name);
    return reply.isValid() ? reply.value().variant().toLongLong() : fallback;
}

}  // namespace

QString tickPriorityText(TickPriority priority) {
    switch (priority) {
        case TickPriority::Realtime: return QStringLiteral("реальное время");
        case TickPriority::RealtimeKit: return QStringLiteral("реальное время (RealtimeKit)");
        case TickPriority::Normal: break;
    }
    return QStringLiteral("обычный приоритет");
}

bool askRealtimeKit(int tid, int wanted, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return fail(QStringLiteral("no system bus"));
    const qlonglong maxPriority = property(bus, QStringLiteral("MaxRealtimePriority"), -1);
    if (maxPriority < 1) return fail(QStringLiteral("RealtimeKit does not answer"));
    // The broker grants only to a process whose RLIMIT_RTTIME it can trust.
    const qlonglong rtTimeMax = property(bus, QStringLiteral("RTTimeUSecMax"), 200000);
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    const auto allowed = static_cast<rlim_t>(rtTimeMax);
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > allowed) limit.rlim_max = allowed;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) return fail(QStringLiteral("RLIMIT_RTTIME cannot be set"));

    QDBusInterface kit(Service, Path, Service, bus);
    kit.setTimeout(CallTimeoutMs);
    const auto priority = static_cast<quint32>(std::min<qlonglong>(wanted, maxPriority));
    const QDBusMessage reply = kit.call(QStringLiteral("MakeThreadRealtime"), static_cast<quint64>(tid), priority);
    if (reply.type() == QDBusMessage::ErrorMessage) return fail(reply.errorMessage());
    return true;
}

TickPriority startTickWithPriority(orv::OutputEngine& engine) {
    const QByteArray mode = qgetenv("ORVANTIS_REALTIME");
    engine.startTick(mode != "broker" && mode != "none");
    if (engine.tickRunsRealtime()) return TickPriority::Realtime;
    if (mode != "none" && askRealtimeKit(engine.tickThreadId(), orv::TickRealtimePriority) && engine.tickRunsRealtime())
        return TickPriority::RealtimeKit;
    return TickPriority::Normal;
}
