/*
 * Starts the output tick and settles which priority to report for it. The engine starts the thread
 * first, because the broker needs a kernel thread id to act on. If the thread does not run
 * real-time by then, one short-lived system bus connection asks the broker to raise it. The result
 * rests on the thread's policy read back, not on the broker's answer.
 */
#include "output/RealtimeBroker.h"

#include "output/OutputEngine.h"

#include <sys/resource.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* Service = "org.freedesktop.RealtimeKit1";
constexpr const char* Path = "/org/freedesktop/RealtimeKit1";
constexpr std::uint64_t CallTimeoutUs = 2'000'000;

struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

// Frees the error on each return path; a message passed to fail() is copied into a std::string
// before that happens.
struct Error {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&error); }
};

// A property of the broker, or `fallback` where it has none.
template <typename T>
T property(sd_bus* bus, const char* name, char type, T fallback) {
    Error error;
    T value{};
    // `type` must match T's width ('i' with int32_t, 'x' with int64_t), as sd-bus writes through
    // &value by it.
    if (sd_bus_get_property_trivial(bus, Service, Path, Service, name, &error.error, type, &value) < 0) return fallback;
    return value;
}

}  // namespace

std::string tickPriorityText(TickPriority priority) {
    switch (priority) {
        case TickPriority::Realtime: return "реальное время";
        case TickPriority::RealtimeKit: return "реальное время (RealtimeKit)";
        case TickPriority::Normal: break;
    }
    return "обычный приоритет";
}

bool askRealtimeKit(int tid, int wanted, std::string* why) {
    const auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    Bus bus;
    if (sd_bus_open_system(&bus.bus) < 0) return fail("no system bus");
    sd_bus_set_method_call_timeout(bus.bus, CallTimeoutUs);
    // The fallback -1 doubles as the sign that no broker answered.
    const std::int32_t maxPriority = property<std::int32_t>(bus.bus, "MaxRealtimePriority", 'i', -1);
    if (maxPriority < 1) return fail("RealtimeKit does not answer");
    // The broker grants only to a process whose RLIMIT_RTTIME it can trust.
    const std::int64_t rtTimeMax = property<std::int64_t>(bus.bus, "RTTimeUSecMax", 'x', 200000);
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    const auto allowed = static_cast<rlim_t>(rtTimeMax);
    // Limits are only ever lowered: with 200000 allowed, an unlimited pair becomes 200000/200000,
    // while a hard limit of 100000 stays. The change holds for the whole process, and an
    // unprivileged one cannot raise its hard limit again.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > allowed) limit.rlim_max = allowed;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) return fail("RLIMIT_RTTIME cannot be set");

    const auto priority = static_cast<std::uint32_t>(std::min<std::int32_t>(wanted, maxPriority));
    Error error;
    sd_bus_message* reply = nullptr;
    // "tu" reads a 64-bit and a 32-bit unsigned from the varargs, so both arguments need exactly
    // those types.
    const int r = sd_bus_call_method(bus.bus, Service, Path, Service, "MakeThreadRealtime", &error.error, &reply, "tu",
                                     static_cast<std::uint64_t>(tid), priority);
    sd_bus_message_unref(reply);
    if (r < 0) return fail(error.error.message ? error.error.message : "MakeThreadRealtime refused");
    return true;
}

TickPriority startTickWithPriority(orv::OutputEngine& engine) {
    const char* chosen = std::getenv("ORVANTIS_REALTIME");
    const std::string_view mode = chosen ? chosen : "";
    // An unset variable gives an empty mode, which tries both routes.
    engine.startTick(mode != "broker" && mode != "none");
    if (engine.tickRunsRealtime()) return TickPriority::Realtime;
    if (mode != "none" && askRealtimeKit(engine.tickThreadId(), orv::TickRealtimePriority) && engine.tickRunsRealtime())
        return TickPriority::RealtimeKit;
    return TickPriority::Normal;
}
