#pragma once
// Pictures for user-interface tests: render a component or a painting offscreen with JUCE's
// software renderer, capture the screen of the private X server, and compare with a reference
// PNG under tests/<family>/pictures/.
//
// A mismatch fails the test and writes <build>/test-pictures/<family>/<name>.actual.png and
// <name>.diff.png (differing pixels red over a dimmed copy), named in the failure message.
// References are written only when the environment variable LUMO_UPDATE_PICTURES is 1: run the
// tests with it, look at every new or changed picture, then commit them.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace Corvane::Test {

struct PictureTolerance
{
    int mChannel = 12;          // a pixel differs when one channel differs by more than this
    double mShare = 0.004;      // the pictures match when at most this share of pixels differs
};

// The component (at its current size) painted offscreen, children included.
juce::Image RenderComponent(juce::Component& inComponent, float inScale = 1.0f);
// An image of the size, filled with the background, painted by the function.
juce::Image RenderPainted(int inWidth, int inHeight, const std::function<void(juce::Graphics&)>& inPaint,
                          juce::Colour inBackground = juce::Colour(0xff202024));
// The area of the private X server's screen (needs UiSession::StartWithDisplay).
juce::Image CaptureScreen(juce::Rectangle<int> inArea);
// Whether every pixel has one colour (a window not painted yet, for instance).
bool IsFlat(const juce::Image& inImage);

struct PictureDifference
{
    int mDifferingPixels = 0;
    int mMaxChannelDifference = 0;
    double mShare = 0.0;
    bool mSizesMatch = false;   // both pictures valid, of the same size (else nothing was compared)
};
PictureDifference ComparePictures(const juce::Image& inActual, const juce::Image& inExpected, int inChannelTolerance);
// The pixels that differ by more than the tolerance in red over the actual picture in grey, for a
// failure's report; null when the sizes differ.
juce::Image DifferencePicture(const juce::Image& inActual, const juce::Image& inExpected, int inChannelTolerance);

// Writes the picture as <build>/test-pictures/<family>/<name>.png (an artefact kept after the
// run); the path written, empty when it could not be written.
std::string SavePicture(const juce::Image& inImage, const std::string& inFamily, const std::string& inName);

// Compares with tests/<family>/pictures/<name>.png (see above).
::testing::AssertionResult MatchesPicture(const juce::Image& inActual, const std::string& inFamily,
                                          const std::string& inName, PictureTolerance inTolerance = {});
// Compares two pictures made in the test (for example the same drawing by two renderers). With
// LUMO_UPDATE_PICTURES=1 both are also written to <build>/test-pictures/<family>/ to be looked at.
::testing::AssertionResult PicturesMatch(const juce::Image& inActual, const juce::Image& inExpected,
                                         const std::string& inFamily, const std::string& inName,
                                         PictureTolerance inTolerance = {});

} // namespace Corvane::Test
