/*
 * Reads the shared look of the live entries from the interface's XML, puts it on single entries
 * and sizes the view that holds them. ApplyTo copies what the attributes hold at that moment, so
 * reading comes first; the margin it stores shows only after the entry's next UpdateLayout.
 */
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveItems.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kLeftAndVerticallyCentred = 33;
// Fully transparent white marks a hover colour that is not set; ApplyTo then leaves the entry's
// own hover background alone.
const juce::Colour kNoHover(0x00FFFFFFu);
} // namespace

void LiveEntry::UpdateLayout()
{
    Button::UpdateLayout();
    // A width of 300 with margins of 20 and 10 leaves 270 for the text; margins wider than the
    // entry give 0, not a negative width.
    const float width = std::max(0.0f, float(getWidth()) - mLeftMargin - mRightMargin);
    GetDrawable().mText.SetArea({mLeftMargin, 0.0f, width, float(getHeight())});
}

void PlaylistLiveItemAttributes::ReadLiveItemAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // An absent attribute leaves the colour as it was, so the members' initial values act as
    // defaults.
    const auto colour = [&](const char* inAttribute, juce::Colour& ioColour) {
        if (auto read = AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared))
            ioColour = *read;
    };
    colour("item-text-color-active", mTextColourActive);
    colour("item-text-color-inactive", mTextColourInactive);
    colour("item-bg-color-active", mBackgroundColourActive);
    colour("item-hover-color", mHoverColour);
    mItemHeight = XMLUtils::GetBoundedAttribute<int>("item-height", inNode, style, mItemHeight, ioShared.mDoubleConstants,
                                                     std::numeric_limits<int>::max());
    mTextX = XMLUtils::GetBoundedAttribute<int>("item-text-x-pos", inNode, style, mTextX, ioShared.mDoubleConstants,
                                                std::numeric_limits<int>::max());
}

void PlaylistLiveItemAttributes::ApplyTo(LiveEntry& ioEntry, float inScale) const
{
    ioEntry.SetTextColourInactive(mTextColourInactive);
    ioEntry.SetTextColourActive(mTextColourActive);
    if (mHoverColour != kNoHover)
        ioEntry.GetHoverDrawable().SetBackgroundColour(mHoverColour);
    ioEntry.SetBackgroundColourActive(mBackgroundColourActive);
    ioEntry.GetDrawable().mText.SetJustification(kLeftAndVerticallyCentred);
    // The offset is given unscaled: 12 at a scale of 1.5 becomes a margin of 18.
    ioEntry.mLeftMargin = float(mTextX) * inScale;
}

void PlaylistLiveItemAttributes::FitToEntries(juce::Component& ioView, int inBottom)
{
    if (inBottom > 0)
    {
        ioView.setBounds(0, 0, ioView.getWidth(), inBottom);
        ioView.setVisible(true);
    }
    else
    {
        const juce::Component* parent = ioView.getParentComponent();
        // Without entries the view takes its parent's width, or keeps its own if it has no parent.
        ioView.setBounds(0, 0, parent != nullptr ? parent->getWidth() : ioView.getWidth(), 1);
        ioView.setVisible(false);
    }
    ioView.repaint();
}

} // namespace Corvane::JuceCorvaneLib
