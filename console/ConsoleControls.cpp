#include "console/ConsoleControls.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QToolButton>

#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"
#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "controls/ControlState.h"
#include "controls/RegistryBinding.h"
#include "effects/PicturesPage.h"

void registerConsoleControls(orv::ControlRegistry& registry, ControlStates& states, ScenePlayGroup& play, FaderPage& faders,
                             PicturesPage& pictures) {
    registerSwitch(registry, QStringLiteral("CheckBoxBlackOut"), states.blackout);
    registerSwitch(registry, QStringLiteral("SpeedButtonMacrosOut"), states.macroOut);
    registerSwitch(registry, QStringLiteral("CheckBoxManual"), states.manual);
    for (std::size_t k = 0; k < states.pictures.size(); ++k) {
        registerSwitch(registry, pictures.pictures[k]->objectName(), states.pictures[k]);
        registry.holdWhilePressed(pictures.pictures[k]->objectName().toStdString());
    }
    registerSwitch(registry, QStringLiteral("CheckBoxFlashOn"), states.keyboard);
    registerSwitch(registry, QStringLiteral("SpeedButtonAVTOPLUS"), states.autoAdd);
    registerChoice(registry, QStringLiteral("RadioGroupRate"), states.crossfade, 3);

    // Key "0": blackout flips and the show stops (and stays stopped).
    registerCommand(registry, QStringLiteral("blackout/stop"), nullptr, [&registry, &states] {
        registry.set("CheckBoxBlackOut", states.blackout.value() ? 0 : 1);
        states.playing.set(false);
    });
    registerCommand(registry, QStringLiteral("SpeedButtonPlay"), play.SpeedButtonPlay, [&play] { play.ModePlay(); });
    registerCommand(registry, QStringLiteral("SpeedButtonStop"), play.SpeedButtonStop, [&play] { play.ModeStop(); });
    QScrollBar* scene = play.ScrollBarStep;
    registerCommand(registry, SceneNextName, nullptr, [scene] { scene->setValue(scene->value() + 1); });
    registerCommand(registry, ScenePreviousName, nullptr, [scene] { scene->setValue(scene->value() - 1); });

    QScrollBar* tempo = play.ScrollBarTemp;
    registerCommand(registry, TempoFasterName, nullptr, [tempo] { tempo->setValue(tempo->value() - 1); });
    registerCommand(registry, TempoSlowerName, nullptr, [tempo] { tempo->setValue(tempo->value() + 1); });

    // The strips are the fader bank's: a surface moves a strip there, and
    // the bar only shows it; every move, the operator's too, is told once
    // for the strip and once for the channel it shows.
    for (std::size_t k = 0; k < faders.faders.size(); ++k) {
        const int strip = static_cast<int>(k);
        registry.addValue(faders.faders[k]->objectName().toStdString(), 0, 255, [&faders, strip] { return faders.bank().level(strip); },
                          [&faders, strip](int level) { faders.moveStrip(strip, level); });
    }
    QObject::connect(&faders, &FaderPage::stripMoved, &faders, [&registry, &faders](int k, int level) {
        registry.changed(faders.faders[static_cast<std::size_t>(k)]->objectName().toStdString(), level);
        registry.changed(orv::channelControlName(faders.pageOffset() + k + 1), level);
    });
    registerSlider(registry, faders.ScrolbarVertPos);
    // The tempo bar's value is the beat's length: faster is down the bar.
    registerSlider(registry, play.ScrollBarTemp, play.ScrollBarTemp->minimum(), play.ScrollBarTemp->maximum(), true);
    registerSlider(registry, scene, 0, 255);  // its maximum follows the show's last scene

    // Each channel's level, whatever page the strips show: a knob bound to
    // channel/7 stays on channel 7 when the page moves.
    for (int c = 1; c <= 255; ++c) {
        const std::string name = orv::channelControlName(c);
        registry.addValue(name, 0, 255, [&faders, c] { return faders.channelLevel(c); },
                          [&registry, &faders, c, name](int level) {
                              faders.setChannelLevel(c, level);
                              // A strip that shows it tells its change itself (below).
                              if (!faders.showsChannel(c)) registry.changed(name, level);
                          });
    }
    orv::addMeaningNames(registry);
}

void turnWheel(orv::ControlRegistry& registry, const QString& pageOffset, QScrollBar* stepped, int delta) {
    if (stepped) {
        stepped->setValue(stepped->value() + (delta > 0 ? 1 : -1));
        return;
    }
    const std::string page = pageOffset.toStdString();
    int offset = registry.value(page).value_or(0) + (delta > 0 ? 1 : -1);
    if (delta > 250) offset = registry.find(page)->maximum;
    if (delta < -250) offset = 0;
    registry.set(page, offset);
}
