#pragma once
// The fixture of the slider view tests: the slider fixture with image strips written frame by frame
// to folders of their own (a dial, a pad, digits), built once per process.
#include "tests/widgets/SliderTestSupport.h"

#include "jucecorvanelib/src/widgets/Joystick.h"

#include <functional>

#include <unistd.h>

namespace {

class SliderViews : public Sliders
{
protected:
    // A strip written frame by frame to a folder of its own ("<folder>/<stem><n>.png" for n from 1
    // to the count), each frame of the size given drawn by the painter; the folder goes when the
    // tests end.
    struct StripFolder
    {
        StripFolder(const juce::String& inFolder, const juce::String& inStem, int inCount, int inSize,
                    const std::function<void(juce::Graphics&, int)>& inPaint)
            : mFolder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile(inFolder + juce::String(int(getpid())))),
              mStem(inStem)
        {
            mFolder.createDirectory();
            for (int frame = 1; frame <= inCount; ++frame)
            {
                juce::Image image(juce::Image::ARGB, inSize, inSize, true);
                {
                    juce::Graphics g(image);
                    inPaint(g, frame);
                }
                juce::FileOutputStream out(mFolder.getChildFile(inStem + juce::String(frame) + ".png"));
                out.setPosition(0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream(image, out);
            }
        }
        ~StripFolder() { mFolder.deleteRecursively(); }
        // The path of the strip.
        std::string Path() const { return mFolder.getChildFile(mStem + ".png").getFullPathName().toStdString(); }
        juce::File mFolder;
        juce::String mStem;
    };
    // A strip of 16 frames of a dial, one file per frame ("<folder>/dial_16<n>.png"), its pointer
    // turning with the frame; the path of the strip.
    static std::string DialStrip()
    {
        static const StripFolder folder("sliders-views-", "dial_16", 16, 32, [](juce::Graphics& g, int frame) {
            g.setColour(juce::Colour(0xff3a3a40));
            g.fillEllipse(2.0f, 2.0f, 28.0f, 28.0f);
            const float angle = -2.4f + 4.8f * float(frame - 1) / 15.0f;
            g.setColour(juce::Colour(0xff4fb3ff));
            g.drawLine(16.0f, 16.0f, 16.0f + 12.0f * std::sin(angle), 16.0f - 12.0f * std::cos(angle), 3.0f);
        });
        return folder.Path();
    }
    // A strip of 9 frames of a pad (3 x 3, row by row from the top), a dot at each frame's place.
    static std::string PadStrip()
    {
        static const StripFolder folder("sliders-pads-", "pad_9", 9, 30, [](juce::Graphics& g, int frame) {
            g.setColour(juce::Colour(0xff3a3a40));
            g.fillRoundedRectangle(0.0f, 0.0f, 30.0f, 30.0f, 4.0f);
            g.setColour(juce::Colour(0xff4fb3ff));
            g.fillEllipse(float((frame - 1) % 3) * 10.0f + 2.0f, float((frame - 1) / 3) * 10.0f + 2.0f, 6.0f, 6.0f);
        });
        return folder.Path();
    }
    // A strip of 13 frames of digits ("<folder>/digits_13<n>.png"): 0 to 9, the minus sign, the
    // blank and the point, each 12 x 20 pixels drawn on a segment display's dark ground (the point
    // is as narrow as a third of a digit once drawn, its frame being square at 20 pixels).
    static std::string DigitStrip()
    {
        static const StripFolder folder("sliders-digits-", "digits_13", 13, 20, [](juce::Graphics& g, int frame) {
            const juce::String glyphs = "0123456789- .";
            g.setColour(juce::Colour(0xffff9f43));
            g.setFont(juce::Font(18.0f, juce::Font::bold));
            g.drawText(glyphs.substring(frame - 1, frame), 0, 0, 20, 20, juce::Justification::centred, false);
        });
        return folder.Path();
    }
    std::unique_ptr<Joystick> BuildJoystick(const std::string& inXml)
    {
        const auto* node = Parse(inXml);
        std::unique_ptr<Joystick> pad(Joystick::Create(node, "j", mShared));
        Load(*pad, node, {0, 0, 30, 30});
        return pad;
    }
    // The first frame of the dial as an image of its own.
    static std::string DialFrame()
    {
        const std::string strip = DialStrip();
        return strip.substr(0, strip.size() - 4) + "1.png";
    }
};

} // namespace
