/*
 * Turns a channel's capability ranges into hint text and into a popup menu that hands the chosen
 * level to the caller's callback.
 */
#include "console/StripCapabilities.h"

#include <QCursor>
#include <QMenu>
#include <QScrollBar>

#include <functional>

#include "controls/QtText.h"
#include "show/Rig.h"

QString capabilitiesHint(const orv::Rig& rig, int channel) {
    const orv::FixtureChannel* c = rig.channel(channel);
    if (!c) return {};
    QString text = toQString(c->name);
    for (const orv::FixtureCapability& cap : c->capabilities)
        text += QStringLiteral("\n%1–%2 %3").arg(cap.minimum).arg(cap.maximum).arg(toQString(cap.name));
    return text;
}

void offerCapabilities(QScrollBar& fader, const orv::Rig& rig, int channel, const std::function<void(int level)>& set) {
    const orv::FixtureChannel* c = rig.channel(channel);
    if (!c || c->capabilities.empty()) return;
    auto* menu = new QMenu(&fader);
    menu->setObjectName(QStringLiteral("MenuStripCapabilities"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const orv::FixtureCapability& cap : c->capabilities) {
        // Adding 1 rounds a half up: 0–3 gives 4 / 2 = 2, 10–19 gives 15, and the one-value range
        // 7–7 stays 7.
        const int middle = (cap.minimum + cap.maximum + 1) / 2;
        QAction* a = menu->addAction(QStringLiteral("%1–%2 %3").arg(cap.minimum).arg(cap.maximum).arg(toQString(cap.name)));
        // The lambda keeps copies because popup returns at once and the choice comes later; with
        // the fader as context, the connection ends when the fader is destroyed.
        QObject::connect(a, &QAction::triggered, &fader, [set, middle] { set(middle); });
    }
    menu->popup(QCursor::pos());
}
