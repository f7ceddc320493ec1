#pragma once

#include "database/NewInstrumentEntry.h"

#include <QString>

#include <optional>

namespace th {

// Asks the user to register an instrument that has no database file yet: the
// new-instrument dialog in the windows, the command line's options elsewhere.
class RegistrationAsker
{
public:
    virtual ~RegistrationAsker() = default;
    // The accepted entry (all fields filled), or nothing when the user cancels.
    virtual std::optional<NewInstrumentEntry> askNewInstrument(const QString &numberString) = 0;
};

} // namespace th
