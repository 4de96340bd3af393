/*
 * Turns a list of text parts into a column of child components, one per part, and sets its own
 * height to their sum. SetTexts stores the parts and rebuilds at once; BuildContent works from the
 * stored copy, the current width and the scale, so these have to be right before it runs.
 */
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Tutorials::TextKind;

TutoTextDisplay* TutoTextDisplay::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    auto display = std::make_unique<TutoTextDisplay>(inName);
    display->mStyles = Tutorials::ReadTextStyles(*inNode, ioShared, false);
    return display.release();
}

void TutoTextDisplay::SetTexts(const std::vector<Tutorials::TextPart>& inTexts)
{
    mTexts = inTexts;
    BuildContent();
}

void TutoTextDisplay::BuildContent()
{
    // Without texts nothing is rebuilt, and the present children and height stay.
    if (mTexts.empty())
        return;
    DeleteAllNamedChildren();
    const float scale = GetScale();
    const int width = getWidth();
    int y = 0;
    for (size_t index = 0; index < mTexts.size(); ++index)
    {
        const Tutorials::TextPart& part = mTexts[index];
        const auto kind = size_t(part.kind);
        // A kind without a style ends the build; the parts already placed stay and the height
        // covers just those.
        if (kind >= mStyles.size())
            break;
        // The index keeps the names of two parts of the same kind apart.
        auto child = std::make_unique<SmartComponent>("TutoTextDisplay_" +
                                                      std::string(Tutorials::TextKindName(part.kind)) + "_" +
                                                      std::to_string(index));
        const Tutorials::TextStyle& style = mStyles[kind];
        int step = 0;
        if (part.kind == TextKind::Image)
        {
            child->SetImageAttribute("bg-image", "bitmap/tutorials/" + part.text, true);
            const juce::Image image = child->GetImageAttribute("bg-image");
            // A picture that could not be read takes no room.
            const int height = image.getWidth() > 0 ? int(float(image.getHeight()) * float(width) / float(image.getWidth())) : 0;
            child->setBounds(0, y, width, height);
            step = height;
        }
        else
        {
            child->SetText(part.text);
            // The font is scaled before measuring, so the height is already in pixels and only the
            // gap below still needs the scale.
            const juce::Font font = style.font.withHeight(style.fontSize * scale);
            // Left-aligned, as the panel's texts: justified lines of a column this narrow open wide gaps.
            const int height = int(Tutorials::WrappedTextHeight(part.text, font, float(width), juce::Justification::left));
            child->setBounds(0, y, width, height);
            Tutorials::ApplyTextStyle(child->GetDrawable(), style, scale, juce::Justification::left, true);
            step = height + int(style.textY * scale);
        }
        child->setVisible(true);
        // addChildComponent does not show a child, hence setVisible before it; -1 puts it in front
        // of its siblings. release() then gives up ownership as the child joins the named
        // children, which the next build deletes.
        addChildComponent(child.get(), -1);
        AddNamedChild(child.release());
        y += step;
    }
    SetHeight(y);
}

} // namespace Corvane::JuceCorvaneLib
