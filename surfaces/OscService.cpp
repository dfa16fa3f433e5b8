/*
 * Runs OSC for the desk on the window thread. A message queued by the network thread wakes drain,
 * which decodes it and sets the registry; the registry's listener then calls feedBack, which sends
 * the new value to the other peers. Changes beyond the sending allowance wait in owed_ until
 * payDebts sends them on a timer. A setter that takes a new value saves it and calls restart, the
 * one place where the server is built. server_ is null whenever nothing listens, and feedBack and
 * payDebts check it before sending.
 */
#include "surfaces/OscService.h"

#include <QMetaObject>
#include <QPointer>
#include <unordered_set>

#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "surfaces/OscDecode.h"

OscService::OscService(orv::ControlRegistry& registry, std::filesystem::path settingsFile, QObject* parent)
    : Surface(parent), registry_(registry), settingsFile_(std::move(settingsFile)) {
    settings_ = orv::ReadSurfaceSettings(settingsFile_);
    // The table is turned round here, from desk name to meaning; emplace keeps the first meaning
    // if two share a desk name.
    for (const auto& [meaning, desk] : orv::meaningNames()) meaningOf_.emplace(desk, meaning);
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int value) { feedBack(control, value); });
    owedTimer_.setInterval(100);
    connect(&owedTimer_, &QTimer::timeout, this, &OscService::payDebts);
    restart();
}

OscService::~OscService() {
    server_.reset();  // the network thread ends before the queue and the registry go
    // The listener holds a pointer to this object, so it must leave the registry before the object
    // is gone.
    registry_.forget(listener_);
}

QString OscService::stateText() const {
    // Comes first because restart refuses to open the section while it has a problem, whatever the
    // switch says.
    if (const std::string problem = orv::problemText(settings_.problems, orv::OscSectionName); !problem.empty())
        return QStringLiteral("не включён: ") + QString::fromStdString(problem);
    if (!settings_.oscEnabled) return QStringLiteral("выключен");
    if (!server_) return error_;
    return QStringLiteral("слушает порт %1, поверхностей: %2").arg(settings_.oscPort).arg(feedback_.peers());
}

void OscService::store() { orv::WriteSurfaceSettings(settingsFile_, settings_, orv::SurfaceSection::Osc); }

void OscService::setEnabled(bool on) {
    if (settings_.oscEnabled == on) return;
    settings_.oscEnabled = on;
    settings_.settled(orv::OscSectionName, "Enabled");
    store();
    restart();
}

void OscService::setPort(int port) {
    if (port < 1 || port > 65535 || settings_.oscPort == port) return;
    settings_.oscPort = port;
    settings_.settled(orv::OscSectionName, "Port");
    store();
    restart();
}

bool OscService::setListenAddress(const QString& address) {
    const auto parsed = orv::parseOscListen(address.toStdString());
    if (!parsed) return false;
    // An address whose parsed text matches the current one is accepted without a restart, which
    // would cost the connected surfaces their feedback.
    if (parsed->text() == settings_.oscAddress) return true;
    settings_.oscAddress = parsed->text();
    settings_.settled(orv::OscSectionName, "Address");
    store();
    restart();
    return true;
}

bool OscService::setAllowed(const QString& list) {
    const auto parsed = orv::OscAllowList::parse(list.toStdString());
    if (!parsed) return false;
    if (parsed->text() == settings_.oscAllow) return true;
    settings_.oscAllow = parsed->text();
    settings_.settled(orv::OscSectionName, "Allow");
    store();
    restart();
    return true;
}

// Forgets the peers and the owed changes, so after a restart a surface gets feedback once it has
// been heard again. spoken_ and senderNumbers_ are kept.
void OscService::restart() {
    // The old server goes first, so that the new one can bind the same port.
    server_.reset();
    error_.clear();
    feedback_.clear();
    owed_.clear();
    owedTimer_.stop();
    // A setting of the section that could not be read keeps it closed.
    if (settings_.oscEnabled && orv::problemText(settings_.problems, orv::OscSectionName).empty()) {
        const auto where = orv::parseOscListen(settings_.oscAddress);
        const auto allow = orv::OscAllowList::parse(settings_.oscAllow);
        std::unordered_set<std::string> mergeable;
        // Only the last of several fader positions matters, so values may merge; merging two
        // presses of a command would lose one. Aliases are listed too, because merging goes by
        // address and a sender may use either name.
        for (const orv::ControlInfo& c : registry_.controls())
            if (c.kind == orv::ControlKind::Value) {
                mergeable.insert(orv::oscAddress(c.name));
                for (const std::string& alias : registry_.aliasesOf(c.name)) mergeable.insert(orv::oscAddress(alias));
            }
        // The wake-up crosses to the window thread; the service may be gone by then.
        QPointer<OscService> self(this);
        server_ = std::make_unique<orv::OscServer>(queue_, std::move(mergeable), [self] {
            QMetaObject::invokeMethod(self, [self] { if (self) self->drain(); }, Qt::QueuedConnection);
        });
        std::string error;
        if (!where || !allow) {
            // A hand-edited file with nonsense: nothing is opened rather than too much.
            server_.reset();
            error_ = QStringLiteral("неверный адрес или список отправителей в [OSC]");
        } else if (!server_->start(*where, settings_.oscPort, *allow, error)) {
            server_.reset();
            error_ = QString::fromStdString(error);
        }
    }
    emit changed();
}

void OscService::drain() {
    const auto now = std::chrono::steady_clock::now();
    const std::size_t known = feedback_.peers();
    for (orv::SurfaceMessage& m : queue_.takeAll()) {
        const auto action = orv::decodeOsc(m.address, m.value, registry_);
        if (!action) continue;  // a junk address earns no feedback
        // The sender is noted as a peer, and its name for the control remembered, before the
        // registry is set, so that feedback caused by the set finds both in place.
        feedback_.heard(m.from, now);
        // A channel's level is a control like any other: every other
        // surface hears of it, the sender does not.
        const bool channel = action->kind == orv::SurfaceAction::Kind::Channel;
        const std::string spoken = channel ? orv::channelControlName(action->channel) : action->control;
        if (const orv::ControlInfo* control = registry_.find(spoken)) remember(m.from, control->name, spoken);
        registry_.set(spoken, action->value, orv::ChangeOrigin{orv::ChangeSource::Osc, senderNumber(m.from)});
    }
    // The number of peers is part of stateText, so the page is told when it moves.
    if (feedback_.peers() != known) emit changed();
}

void OscService::remember(const std::string& from, const std::string& control, const std::string& spoken) {
    // Bounds the map against endless new senders: at the limit a new one empties it, while a known
    // one does not. Forgotten senders hear names by meaning until they use their own again.
    if (spoken_.size() >= 4 * orv::MaxOscPeers && !spoken_.contains(from)) spoken_.clear();
    spoken_[from][control] = spoken;
}

// A sender that called the control by a name hears it under that name; one
// that never did, under its name by meaning.
std::string OscService::addressFor(const std::string& target, const std::string& control) const {
    if (const auto peer = spoken_.find(target); peer != spoken_.end())
        if (const auto name = peer->second.find(control); name != peer->second.end()) return orv::oscAddress(name->second);
    const auto meaning = meaningOf_.find(control);
    return orv::oscAddress(meaning != meaningOf_.end() ? meaning->second : control);
}

// nextSender_ goes on counting after the map is emptied, so an old number cannot point to a new
// sender. If A had 1 and B had 2 before the clearing, A comes back as 3.
std::uint64_t OscService::senderNumber(const std::string& from) {
    if (senderNumbers_.size() >= 4 * orv::MaxOscPeers && !senderNumbers_.contains(from)) senderNumbers_.clear();
    const auto [it, added] = senderNumbers_.try_emplace(from, nextSender_);
    if (added) ++nextSender_;
    return it->second;
}

// Empty when the number has been forgotten, the same value feedBack uses for a change with no OSC
// sender.
std::string OscService::senderAddress(std::uint64_t sender) const {
    for (const auto& [address, number] : senderNumbers_)
        if (number == sender) return address;
    return {};
}

void OscService::feedBack(const orv::ControlInfo& control, int value) {
    if (!server_) return;
    const auto now = std::chrono::steady_clock::now();
    // The sender that made the change is not sent it back.
    const auto echo = registry_.echoOf(orv::ChangeSource::Osc, control, value);
    const std::string maker = echo ? senderAddress(*echo) : std::string();
    const std::vector<std::string> targets = feedback_.targets(maker, now);
    if (targets.empty()) return;
    // Each target costs one datagram, so a change for three peers spends three. While anything is
    // owed, new changes join the wait without trying the allowance.
    if (!owed_.empty() || !feedback_.spend(targets.size(), now)) {
        // Over the allowance: the latest value goes when there is room.
        owed_[control.name] = maker;
        // Starting a running timer would set its 100 ms back, and a steady stream of changes could
        // keep it from firing.
        if (!owedTimer_.isActive()) owedTimer_.start();
        return;
    }
    for (const std::string& target : targets) server_->send(target, addressFor(target, control.name), value);
    sent_ += targets.size();
}

void OscService::payDebts() {
    const auto now = std::chrono::steady_clock::now();
    while (!owed_.empty() && server_) {
        const auto it = owed_.begin();
        // Worked out afresh, since the peers may have changed while the debt waited.
        const std::vector<std::string> targets = feedback_.targets(it->second, now);
        // The debt stays and the timer keeps running, so the next tick tries again.
        if (!feedback_.spend(targets.size(), now)) return;
        if (const auto value = registry_.value(it->first)) {
            for (const std::string& target : targets) server_->send(target, addressFor(target, it->first), *value);
            sent_ += targets.size();
        }
        owed_.erase(it);
    }
    owedTimer_.stop();
}
