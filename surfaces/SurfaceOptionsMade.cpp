// Each surface's group for the options page, apart from the services so
// that a service and its group never include each other.
#include "surfaces/DmxInOptions.h"
#include "surfaces/DmxInService.h"
#include "surfaces/MidiOptions.h"
#include "surfaces/TimecodeOptions.h"
#include "surfaces/TimecodeService.h"
#include "surfaces/OscOptions.h"
#include "surfaces/RemoteOptions.h"
#include "surfaces/SyncOptions.h"
#include "surfaces/MidiService.h"
#include "surfaces/OscService.h"
#include "surfaces/RemoteService.h"
#include "surfaces/SyncService.h"

QGroupBox* RemoteService::makeOptions() { return new RemoteOptions(*this); }
QGroupBox* OscService::makeOptions() { return new OscOptions(*this); }
QGroupBox* MidiService::makeOptions() { return new MidiOptions(*this); }
QGroupBox* SyncService::makeOptions() { return new SyncOptions(*this); }
QGroupBox* DmxInService::makeOptions() { return new DmxInOptions(*this); }
QGroupBox* TimecodeService::makeOptions() { return new TimecodeOptions(*this); }
