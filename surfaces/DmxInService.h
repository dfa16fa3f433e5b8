// DMX input through OLA, as the operator switches it ([DmxIn] in Orvy.ini,
// off by default): one universe, merged into the output (htp, ltp) or
// driving controls through Orvy-dmxin.ini's bindings ("surface", with
// "Обучение DMX"). The input's own thread (OlaInput) writes the levels and
// wakes the output; this service takes them on its thread for the surface
// mode and the state, once however many frames came meanwhile.
//
// Thread: the thread that made it (the window's or the player's).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <memory>

#include "output/OlaInput.h"
#include "show/SettingsFile.h"
#include "surfaces/DmxInMap.h"
#include "surfaces/Surface.h"

namespace orv {
class ControlRegistry;
class OutputEngine;
}

class DmxInService : public Surface {
    Q_OBJECT
public:
    // settingsFile: Orvy.ini; bindingsFile: Orvy-dmxin.ini; olad's port:
    // ORVANTIS_OLA_PORT or olad's own.
    DmxInService(orv::ControlRegistry& registry, orv::OutputEngine& engine, std::filesystem::path settingsFile,
                 std::filesystem::path bindingsFile, QObject* parent = nullptr);
    ~DmxInService() override;

    QString title() const override { return QStringLiteral("Вход DMX (OLA)"); }
    QGroupBox* makeOptions() override;
    // "выключен", "вселенная 3, слияние HTP: приём", "… вход: нет данных".
    QString stateText() const override;
    bool switchable() const override { return false; }  // its own switch, with the universe and mode
    bool enabled() const override { return settings_.enabled; }

    const orv::DmxInputSettings& settings() const { return settings_; }
    // Taken at once and kept in Orvy.ini.
    void configure(const orv::DmxInputSettings& settings);
    orv::OlaInputState inputState() const { return input_ ? input_->state() : orv::OlaInputState::Off; }

    const std::map<int, orv::DmxInBinding>& bindings() const { return surface_.bindings(); }
    const std::vector<std::string>& bindingProblems() const { return bindings_.problems; }
    void removeBinding(int channel);
    bool learning() const { return surface_.armed(); }
    void setLearning(bool on);

    // Takes what the input brought (the input thread posts it).
    void drain();

private:
    void apply();
    void store();

    orv::ControlRegistry& registry_;
    orv::OutputEngine& engine_;
    std::filesystem::path settingsFile_;
    std::filesystem::path bindingsFile_;
    orv::DmxInputSettings settings_;
    orv::DmxInBindings bindings_;
    orv::DmxInSurface surface_;
    std::atomic<bool> posted_{false};
    bool wasLive_ = false;
    orv::OlaInputState shownState_ = orv::OlaInputState::Off;
    QTimer look_;
    std::uint64_t listener_ = 0;
    std::unique_ptr<orv::OlaInput> input_;  // last: its thread ends first
};
