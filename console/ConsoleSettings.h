// Orvy.ini at the console's start and close: the conveyor's entries, the
// network output (OLA) and the show to reopen. A file that could not be
// read is reported once and never written over.
//
// Thread: the window thread.
#pragma once

#include <QString>
#include <functional>

namespace orv {
class ConsoleCore;
}
class ConveyorPanel;
class OptionsPage;
class ShowFiles;

class ConsoleSettings {
public:
    struct Parts {
        orv::ConsoleCore& core;
        OptionsPage& options;
        ConveyorPanel& conveyor;
        ShowFiles& files;
        std::function<void(const QString&)> report;  // what the operator must know
    };
    explicit ConsoleSettings(Parts parts) : p_(std::move(parts)) {}

    // Reads the file and puts it in force; the show to reopen (empty: none).
    QString load();
    // Writes what is in force now (never over a file that could not be read).
    void save();
    // Whether the working folder had never held settings when load ran.
    bool firstStart() const { return firstStart_; }

private:
    Parts p_;
    bool unreadable_ = false;
    bool firstStart_ = false;
};
