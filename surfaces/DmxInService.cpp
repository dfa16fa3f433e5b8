/*
 * Runs DMX input according to the operator's settings, either merging it into the output or
 * letting it drive controls. The input thread sets posted_ and queues drain() on the service's
 * thread, where levels are copied out of the engine's input and given to surface_ in surface mode.
 * Settings changes go through configure() and apply(), binding changes through store(), and both
 * end in changed(), which tells listeners to read the state again. A timer also calls drain() when
 * the connection state differs from the one last shown.
 */
#include "surfaces/DmxInService.h"

#include <QMetaObject>
#include <QPointer>

#include "controls/ControlRegistry.h"
#include "output/OlaOutput.h"
#include "output/OutputEngine.h"

DmxInService::DmxInService(orv::ControlRegistry& registry, orv::OutputEngine& engine, std::filesystem::path settingsFile,
                           std::filesystem::path bindingsFile, QObject* parent)
    : Surface(parent),
      registry_(registry),
      engine_(engine),
      settingsFile_(std::move(settingsFile)),
      bindingsFile_(std::move(bindingsFile)),
      surface_(registry) {
    settings_ = orv::ReadDmxInputSettings(settingsFile_);
    bindings_ = orv::ReadDmxInFile(bindingsFile_);
    surface_.setBindings(bindings_.byChannel);
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int) {
        // Learn takes what the operator touches at the desk (no reading).
        if (surface_.armed() && registry_.origin().atDesk() && !control.readOnly) {
            surface_.controlChanged(control.name);
            emit changed();
        }
    });
    QPointer<DmxInService> self(this);
    input_ = std::make_unique<orv::OlaInput>(
        engine_.input(), engine_.controls().changes,
        [this, self] {
            // One wake-up for however many frames come before it is taken.
            if (posted_.exchange(true)) return;
            // Queued because the caller is the input thread, while surface_ and the signals belong
            // to the service's thread. The call runs later, so it checks the guarded pointer
            // first.
            QMetaObject::invokeMethod(this, [self] { if (self) self->drain(); }, Qt::QueuedConnection);
        },
        orv::OlaOutput::portFromEnvironment());
    // The connection's state moves on the input thread without a frame: looked at twice a second.
    look_.setInterval(500);
    connect(&look_, &QTimer::timeout, this, [this] {
        if (inputState() != shownState_) drain();
    });
    look_.start();
    apply();
}

DmxInService::~DmxInService() {
    // The input's wake-up lambda uses this object, so the input goes first. Held switches are then
    // let go while the registry link still exists.
    input_.reset();  // no frame after this
    surface_.release();
    // The listener captures this, so it must not stay registered after the object is gone.
    registry_.forget(listener_);
}

void DmxInService::apply() {
    // In surface mode the merge is None even with input enabled: levels then move controls and are
    // not also mixed into the output.
    const bool merge = settings_.enabled && settings_.mode != "surface";
    engine_.writer().inputMerge(!merge                   ? orv::InputMerge::None
                                : settings_.mode == "ltp" ? orv::InputMerge::Ltp
                                                          : orv::InputMerge::Htp);
    // The universe is set before the switch, so that enabling starts from the chosen universe and
    // not the previous one.
    input_->setUniverse(settings_.universe);
    input_->setEnabled(settings_.enabled);
    // Leaving surface mode or switching off would otherwise strand switches that the input holds
    // on, since drain() no longer passes frames to surface_.
    if (!settings_.enabled || settings_.mode != "surface") surface_.release();
    emit changed();
}

void DmxInService::configure(const orv::DmxInputSettings& settings) {
    settings_ = settings;
    // Problems belong to the settings as read from the file; once the operator has chosen new
    // ones, stateText() stops reporting them.
    settings_.problems.clear();
    apply();
    orv::WriteDmxInputSettings(settingsFile_, settings_);
}

void DmxInService::drain() {
    // Cleared before the levels are read. A frame that arrives during the copy can then post
    // another drain(); clearing at the end could swallow that wake-up and leave the last levels
    // untaken.
    posted_.store(false);
    const orv::InputUniverse& in = engine_.input();
    const bool live = in.live() && settings_.enabled;
    if (settings_.enabled && settings_.mode == "surface") {
        if (live) {
            std::array<std::uint8_t, orv::DmxInChannels> levels{};
            for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = in.get(k);
            if (const auto made = surface_.take(levels)) {
                bindings_.byChannel[made->first] = made->second;
                store();
            }
        } else if (wasLive_) {
            // wasLive_ limits this to the moment of loss, so later calls without input do not
            // release again.
            surface_.release();  // lost: what the input held lets go
        }
    }
    // Compared before the remembered values are overwritten below. Ordinary frames with unchanged
    // state emit nothing, which spares the options page a rebuild per frame, except while
    // learning.
    const bool moved = live != wasLive_ || inputState() != shownState_;
    wasLive_ = live;
    shownState_ = inputState();
    if (moved || surface_.armed()) emit changed();
}

void DmxInService::store() {
    // surface_ holds the working bindings and bindings_ is the copy for the file. Only byChannel
    // is replaced, so the unreadable mark and the problems still reach the writer.
    bindings_.byChannel = surface_.bindings();
    orv::WriteDmxInFile(bindingsFile_, bindings_);
    emit changed();
}

void DmxInService::removeBinding(int channel) {
    // Works on a copy because the surface gives out its map only as const. An unbound channel
    // erases nothing, but the file is still written.
    auto kept = surface_.bindings();
    kept.erase(channel);
    surface_.setBindings(std::move(kept));
    store();
}

void DmxInService::setLearning(bool on) {
    // Returning early keeps a repeated request from arming again and from emitting a needless
    // change.
    if (on == surface_.armed()) return;
    if (on) surface_.arm();
    else surface_.disarm();
    emit changed();
}

QString DmxInService::stateText() const {
    // A [DmxIn] that could not be read leaves the input off, and says why.
    const std::string said = orv::problemText(settings_.problems, orv::DmxInSectionName);
    const QString problems = said.empty() ? QString() : QStringLiteral("\n") + QString::fromStdString(said);
    if (!settings_.enabled) return QStringLiteral("выключен") + problems;
    const QString mode = settings_.mode == "ltp"       ? QStringLiteral("слияние LTP")
                         : settings_.mode == "surface" ? QStringLiteral("управление")
                                                       : QStringLiteral("слияние HTP");
    QString text = QStringLiteral("вселенная %1, %2: %3")
                       .arg(settings_.universe)
                       .arg(mode, QString::fromUtf8(orv::olaInputStateText(inputState())));
    if (bindings_.unreadable) text += QStringLiteral("; Orvy-dmxin.ini не читается");
    // Line problems in the bindings file matter only in surface mode, the one mode that uses
    // bindings, so the merge modes leave them out.
    if (settings_.mode == "surface")
        for (const std::string& p : bindings_.problems) text += QStringLiteral("\nOrvy-dmxin.ini, ") + QString::fromStdString(p);
    return text + problems;
}
