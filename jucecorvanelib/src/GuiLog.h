#pragma once
// Located log lines of the user-interface library: "file:line [operation] text".

#include "basictools/Log.h"

#define JCL_LOG_AT(category, level, ...)                                                              \
    CLOG(category, level, CLogFileName(__FILE__), ":", __LINE__, " [", __func__, "] ", __VA_ARGS__)
