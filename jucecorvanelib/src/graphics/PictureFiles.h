#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{
// Pictures from files the user or a bank supplies go through here rather than straight to the
// toolkit's readers.
//
// The toolkit's GIF reader trusts its input: an LZW code size above 8 or a code naming an entry not
// yet made sends it past its code table and its stack (a hostile GIF writes past the reader's
// memory); a picture without pixels, or data that ends before its last block, has it write or read
// past the image. Such GIFs are refused here before the reader sees them. (The PNG and JPEG readers
// are guarded inside the toolkit's build: cmake/juce/ImageReadErrors.cpp.)

// Why the GIF at the stream's position must not be decoded, or empty when it may be (or the data
// is no GIF: the other readers decide). Reads the picture's blocks; leaves the stream where it was.
std::string FindGifFault(juce::InputStream& ioStream);

// The picture at the stream's position, as the toolkit's readers decode it; a null image when no
// reader understands it or a GIF is refused (logged with inWhat, the file it came from).
juce::Image DecodePicture(juce::InputStream& ioStream, const std::string& inWhat);

// The picture file, read afresh.
juce::Image DecodePictureFile(const juce::File& inFile);

// The picture file through the toolkit's image cache (as juce::ImageCache::getFromFile keys it).
juce::Image LoadPictureFile(const juce::File& inFile);
} // namespace Corvane::JuceCorvaneLib
