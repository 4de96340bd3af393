#pragma once
// Writes ".astr" image strips (the format CorvaneImageManager reads) from picture files, so the
// content scripts can make strips from PNG frames.

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib {

// Frames are complete PNG, JPEG or GIF files, in frame order; the frame size stored in the
// header is that of the first frame. False with a reason when a frame cannot be read or has no
// size, or the file cannot be written.
bool WriteImageStrip(const std::string& inStripPath, const std::vector<std::string>& inFrameFiles,
                     std::string& outError);

} // namespace Corvane::JuceCorvaneLib
