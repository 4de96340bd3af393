#pragma once
// UTF-8 <-> UTF-16 conversion for the fixed-size 16-bit strings of the plug-in interfaces.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <string>

namespace Steinberg::Vst::StringConvert {

// UTF-16 text up to its terminating zero (or maxUnits units) as UTF-8. Unpaired surrogates become U+FFFD.
std::string convert(const char16* text, size_t maxUnits = size_t(-1));
std::u16string toUtf16(const std::string& utf8);
// Copies UTF-8 text into a zero-terminated UTF-16 buffer of `units` units, cut to fit; false when cut.
bool convert(const std::string& utf8, char16* out, size_t units = 128);
// Copies UTF-16 text into a zero-terminated buffer of `units` units, cut to fit.
void copy(const char16* text, char16* out, size_t units = 128);
// Copies 8-bit text into a zero-terminated, zero-filled buffer of `size` bytes, cut to fit.
void copyAscii(const std::string& text, char8* out, size_t size);

} // namespace Steinberg::Vst::StringConvert
