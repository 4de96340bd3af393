/*
 * Turns a preset error code into its sentence by indexing a fixed table whose order is the
 * numbering of the codes.
 */
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

std::string LocalPresetManager::ErrorText(int32_t inCode)
{
    static const std::array<const char*, 11> kTexts = {
        "No error.",
        "Could not load/save parameters.",
        "File not found.",
        "Could not open file.",
        "Corrupted file.",
        "Could not read file.",
        "Preset already existing. Please choose another name.",
        "Could not create file.",
        "Invalid file name.",
        "Could not write in file.",
        "Removing factory presets is not allowed.",
    };
    // Code 6 gives the "already existing" text; -1 and 11 fail the range test and give an empty
    // string.
    return inCode >= 0 && size_t(inCode) < kTexts.size() ? kTexts[size_t(inCode)] : "";
}

} // namespace Corvane::JuceCorvaneLib
