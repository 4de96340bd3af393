#pragma once
// The fuzz targets whose parsers need the user-interface toolkit: built where JUCE's GUI modules
// are (the normal build replays their seeds and regression inputs; the libFuzzer programs come
// from the GUI fuzz build, LUMO_FUZZ_GUI=1 scripts/fuzz). Bodies as in FuzzTargets.h.

#include "FuzzTargets.h"

namespace Corvane::Fuzz
{

int LookAndFeelXml(const uint8_t* inData, size_t inSize); // a "lookandfeel" node with its included files
int ImageFile(const uint8_t* inData, size_t inSize);      // an image strip, a numbered frame, a picture file

inline constexpr Target kGuiTargets[] = {
    {"look_and_feel", &LookAndFeelXml},
    {"image_file", &ImageFile},
};

} // namespace Corvane::Fuzz
