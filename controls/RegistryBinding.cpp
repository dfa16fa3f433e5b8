/*
 * Connects sliders and buttons to named controls in the registry. A move or click calls the
 * registry, then the value is read back and shown with signals blocked, so a correction never
 * counts as a new move. The registry is captured by reference and must outlive the widgets.
 */
#include "controls/RegistryBinding.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>
#include <utility>

#include "controls/ControlRegistry.h"
#include "controls/ControlState.h"

namespace {

void show(QAbstractSlider* slider, int value) {
    if (slider->value() == value) return;
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

}  // namespace

void bindSlider(QAbstractSlider* slider, orv::ControlRegistry& registry, const std::string& name) {
    const orv::ControlInfo* control = registry.find(name);
    if (!control) return;
    // The registry's own name for the control, not the one passed in, because the listener
    // compares it with the name it is told.
    const std::string own = control->name;
    if (const auto v = registry.value(own)) show(slider, *v);
    // The listener is not removed when the slider goes; the guard turns null and it does nothing
    // from then on.
    registry.listen([own, guard = QPointer<QAbstractSlider>(slider)](const orv::ControlInfo& c, int value) {
        if (guard && c.name == own) show(guard, value);
    });
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [&registry, own, slider](int position) {
        registry.set(own, position);
        // Refused or brought into range: the bar shows what the console holds.
        if (const auto v = registry.value(own); v && *v != slider->value()) show(slider, *v);
    });
}

void routeToControl(QAbstractButton* button, orv::ControlRegistry& registry, const std::string& name) {
    // Needs bindButton first, since routeClicks only redirects a setter that is already there.
    routeClicks(button, [&registry, name, button](bool on) {
        registry.set(name, on ? 1 : 0);
        // Waiting, or refused: the button shows what the console holds.
        if (const auto v = registry.value(name); v && (*v != 0) != button->isChecked()) {
            // Without the block, putting the button back would raise toggled and send the old
            // value as a new request.
            const QSignalBlocker quiet(button);
            button->setChecked(*v != 0);
        }
    });
}

void bindPush(QAbstractButton* button, orv::ControlRegistry& registry, const std::string& name) {
    QObject::connect(button, &QAbstractButton::clicked, button, [&registry, name] { registry.set(name, 1); });
}

void registerCommand(orv::ControlRegistry& registry, const QString& name, QAbstractButton* button, std::function<void()> run) {
    const std::string key = name.toStdString();
    registry.addCommand(key, std::move(run));
    // The click does not call run: the button's other connections do the work, and this one only
    // reports it.
    if (button) QObject::connect(button, &QAbstractButton::clicked, button, [&registry, key] { registry.changed(key, 1); });
}
