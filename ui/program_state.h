#pragma once

// What the program keeps for the whole run, owned by the main window.

#include "decoder/telemetry_store.h"

#include <QString>

namespace orvanta {

struct ProgramState
{
    TelemetryStore telemetry; // Records and RecordCount of the last parse
    QString ImagePath;        // prefix of screenshot file names
    QString ConfigPath;       // full path of conf.ini
};

} // namespace orvanta
