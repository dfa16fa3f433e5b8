// One outside surface as the console switches and shows it: the web
// remote, OSC, MIDI, the music clock. Each has a name for the operator, an
// optional switch (on starts it, off stops it) and port, a state in the
// operator's words, and a group for the options page; each keeps its own
// settings (its section of Orvy.ini, or Orvy-midi.ini).
// The desk and the player make them all through one list (SurfaceSet), so
// a new surface is one more class here and one more line there.
//
// Thread: the thread that made it (the window's or the player's).
#pragma once

#include <QObject>
#include <QString>

class QGroupBox;

class Surface : public QObject {
    Q_OBJECT
public:
    explicit Surface(QObject* parent = nullptr) : QObject(parent) {}

    // "Пульт в браузере", "OSC", "MIDI", "Синхронизация".
    virtual QString title() const = 0;
    // The operator's switch: on starts it, off stops it and frees its port.
    // A surface without one is on while the console runs.
    virtual bool switchable() const { return false; }
    virtual bool enabled() const { return true; }
    virtual void setEnabled(bool) {}
    // The port it listens on; 0 for none.
    virtual int port() const { return 0; }
    virtual void setPort(int) {}
    // "ждёт на порту 9811, пультов: 1", "выключен", "JACK: порты «Orvantis»".
    virtual QString stateText() const = 0;
    // Its group for the options page, owned by whoever takes it.
    virtual QGroupBox* makeOptions() = 0;

signals:
    void changed();  // its state, switch or port moved
};
