#pragma once
// The picture of a preset bank: one PNG per bank, "<pictures folder>/<bank>.png".
// Threads: the message thread.

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

// Gives the bank a new picture (or, with an invalid image, takes its picture away), then drops the
// old picture from the image caches. The new picture is written beside the old one and moved over
// it, so a write that fails keeps the old picture. False, with nothing changed, for a bank name
// that is not one path component or a write that failed.
bool ReplaceBankImage(const std::string& inPicturesFolder, const std::string& inBankName, const juce::Image& inImage);

} // namespace Corvane::JuceCorvaneLib
