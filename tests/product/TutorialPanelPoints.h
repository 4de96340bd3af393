#pragma once
// Where the product's tutorial list shows its first tutorial, on the screen of a panel placed at
// the screen's origin: the in-process tour checks it, the host's editor test clicks it.

#include <juce_graphics/juce_graphics.h>

namespace ProductTest
{
inline const juce::Point<int> kFirstTutorialEntry{610, 184};
}
