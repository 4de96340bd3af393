#pragma once
// What a result list and its header share: the style read from the list's element (and its
// predefined style), the column record and the column geometry both compute from the width.
// Threads: the message thread.

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class Button;

namespace DeclarativeUI
{
class SmartComponent;
}

struct SResultListInfos
{
    juce::Colour mTitleColour, mHeaderColour, mBarColour;
    std::string mTitleFont, mFont;
    float mTitleFontSize = 0.0f;   // pixels at the width the header has when loaded
    float mFontSize = 0.0f;        // pixels at the width the list or header has when loaded
    float mScrollbarWidth = 0.0f;
    float mRowHeight = 0.0f;       // pixels at the declared width
    float mSideMargin = 0.0f;      // fraction of the width, left and right
    juce::Colour mBgHoverColour, mBgActiveColour, mTextHoverColour, mTextActiveColour, mTextGreyColour;
    std::string mNonClickableIcon;
    bool mDisplayTitle = true;
};

struct ResultListColumn
{
    Button* mSortButton = nullptr;                          // header only
    Button* mOptionButton = nullptr;                        // header only
    DeclarativeUI::SmartComponent* mHeaderComponent = nullptr;   // header only
    bool mAscending = false;
    uint32_t mOptionIndex = 0;
    std::string mOptionText;                                // the label shown
    std::vector<std::string> mOptions;                      // the first is the column's title
    float mWidthFraction = 0.0f;                            // of the usable width
    float mInsetFraction = 0.0f;                            // text inset, of the usable width
    int mJustification = juce::Justification::centredLeft;
    int mWidth = 0, mX = 0, mTextX = 0, mTextWidth = 0;     // computed
};

// The list's style: the element's attributes, its predefined style as fallback. A missing required
// attribute throws CException "<name>: Attribute (<attribute>) required not defined".
SResultListInfos ReadListStyle(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

// Lays the columns side by side over the width less the side margins.
void LayOutColumns(std::vector<ResultListColumn>& ioColumns, int inWidth, float inSideMargin);

// A colour slot's text: hexadecimal ARGB; text that does not parse gives transparent white.
juce::Colour ParseColourSlotText(const std::string& inText);

} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib
{
// The named font of the resources at the height; the toolkit's default font when the name is empty.
juce::Font ListFont(const std::string& inName, float inHeight);
} // namespace Corvane::JuceCorvaneLib
