#pragma once
// Log lines of the signals and adapters that name their origin: "Signals:line [operation] text".
// The operation is given by name: several are written as they appear to a reader of the log, not
// as the C++ function that happens to hold the statement.

#include "basictools/Log.h"

#define SIGNALS_LOG_AT(category, level, operation, ...)                                               \
    CLOG(category, level, "Signals:", __LINE__, " [", operation, "] ", __VA_ARGS__)
