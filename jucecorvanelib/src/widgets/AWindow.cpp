/*
 * Builds a popup with a painted title bar and a real child button for closing. Create collects the
 * attributes over defaults from the colour table, constructs the window with them, and only then
 * lets the base class read its own options. The constructor prepares the button, but its font
 * height and place wait for UpdateAfterChildrenLoading, when the scales and the window's size are
 * used. That step also hands the button over to the child list and turns the title height into a
 * fraction, which PaintContent applies to the current height.
 */
#include "jucecorvanelib/src/widgets/AWindow.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cfloat>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// The close glyph of the icon font.
constexpr const char* kCloseGlyph = "\xEE\xA4\x85";   // U+E905
// Used when the window's own font reports no positive height.
constexpr float kDefaultFontHeight = 14.0f;
} // namespace

// The theme colours are looked up when the object is made, so the colour table must hold them by
// then. Create overwrites them only where an attribute is present.
AWindow::AWindowAttributes::AWindowAttributes()
    : mTitleBackgroundColour(AColour::GetInstance()->GetColour("window-title-bg")),
      mTitleTextColour(AColour::GetInstance()->GetColour("window-title-text")),
      mTitleSeparatorColour(AColour::GetInstance()->GetColour("window-title-text-inactive"))
{
}

AWindow* AWindow::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    AWindowAttributes attributes;
    // Checked before a window is made. The element name is built with its length because rapidxml
    // names need not end in a zero.
    if (XMLUtils::FindAttribute("window-title", inNode, style) == nullptr)
        throw CException(std::string(inNode->name(), inNode->name_size()) +
                             ": Attribute (window-title) required not defined",
                         __FILE__, __LINE__);
    attributes.mTitle = XMLUtils::GetResolvedStringAttribute(ioShared, "window-title", inNode, style, "");
    attributes.mTitleHeight =
        XMLUtils::GetBoundedAttribute<int32_t>("title-height", inNode, style, attributes.mTitleHeight, constants, INT_MAX);
    attributes.mShowCloseButton =
        XMLUtils::GetBoolAttribute("show-close-button", inNode, style, attributes.mShowCloseButton, constants);
    // Leaves the colour untouched when neither the element nor its style gives one, which keeps
    // the default.
    const auto colour = [&](const char* inAttribute, juce::Colour& ioColour) {
        if (const auto read = AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared))
            ioColour = *read;
    };
    colour("title-bg-color", attributes.mTitleBackgroundColour);
    colour("title-text-color", attributes.mTitleTextColour);
    colour("title-separator-color", attributes.mTitleSeparatorColour);
    attributes.mTitleTextX =
        XMLUtils::GetBoundedAttribute<float>("title-text-x", inNode, style, attributes.mTitleTextX, constants, FLT_MAX);
    colour("close-button-hover-color", attributes.mCloseButtonHoverColour);
    attributes.mCloseButtonSize = XMLUtils::GetBoundedAttribute<int32_t>("close-button-size", inNode, style,
                                                                         attributes.mCloseButtonSize, constants, INT_MAX);
    // The constructor sets kCenterOnOpening, and InitFromXML then changes the bits from the XML.
    // The unique_ptr frees the window if that throws.
    auto window = std::make_unique<AWindow>(inName, attributes);
    window->InitFromXML(inNode, inName, ioShared);
    return window.release();
}

AWindow::AWindow(const std::string& inName, const AWindowAttributes& inAttributes)
    : ATopLevelComponent(inName, kCenterOnOpening), mTitle(inAttributes.mTitle),
      mTitleHeight(inAttributes.mTitleHeight), mShowCloseButton(inAttributes.mShowCloseButton),
      mOwnedCloseButton(std::make_unique<Button>(inName + "_Close", false)), mTitleTextX(inAttributes.mTitleTextX),
      mTitleBackgroundColour(inAttributes.mTitleBackgroundColour), mTitleTextColour(inAttributes.mTitleTextColour),
      mTitleSeparatorColour(inAttributes.mTitleSeparatorColour)
{
    mCloseButton = mOwnedCloseButton.get();
    // A size other than 0 is used as given. Otherwise a title bar of 60 gives a button of 50, and
    // bars up to 50 give 40; at 51 the result is 41, so there is no jump between the two cases.
    const int size = inAttributes.mCloseButtonSize != 0 ? inAttributes.mCloseButtonSize
                     : mTitleHeight >= 51                ? mTitleHeight - 10
                                                         : 40;
    mCloseButton->setSize(size, size);
    Button::ToggleAttributes colours;
    colours.mIsToggle = false;
    colours.mTextColourActive = mTitleTextColour;
    // With a fully transparent title colour the hover colour is not applied, and the default of
    // ToggleAttributes stays.
    if (mTitleTextColour.getAlpha() != 0)
        colours.mTextColourHover = inAttributes.mCloseButtonHoverColour;
    mCloseButton->SetToggleAttributes(colours);
    mCloseButton->GetDrawable().SetTextColour(mTitleTextColour);
    mCloseButton->SetTextColourInactive(mTitleTextColour);
    // The glyph lies in Unicode's private use area, so it needs the icon font to show as a
    // cross-font symbol would not.
    mCloseButton->GetDrawable().SetFont(ALookAndFeel::GetInstance()->GetIconFont(), false);
    mCloseButton->SetText(kCloseGlyph);
    mCloseButton->GetDrawable().SetBackgroundColour(mTitleBackgroundColour);
    mCloseButton->setVisible(mShowCloseButton);
    // addChildComponent does not change the visibility set just above, so a window without a close
    // button keeps it hidden.
    addChildComponent(*mCloseButton);
    mCloseButton->AddListener(this);
    GetDrawable().SetBackgroundColour(AColour::GetInstance()->GetColour("window-bg"));
    // The value is reversed: 0 shows the button and any other number hides it.
    RegisterSlot<void(int)>("CloseOrOpenCloseButton", DeclarativeUI::SignatureIndexOf<void(int)>,
                            [this](int inValue) { mCloseButton->setVisible(inValue == 0); });
}

AWindow::~AWindow()
{
    // Done in this destructor because the base class destructors, which run later, can no longer
    // reach the button through this class.
    mCloseButton->RemoveListener(this);
    DisconnectIncoming();
}

void AWindow::UpdateAfterChildrenLoading()
{
    // The base class goes first: it finds the parent and throws if that is not a smart component,
    // before the button is touched.
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mCloseButton->AttachToParentContext();
    mCloseButton->setVisible(mShowCloseButton);
    const float ownScale = GetScale();
    const float buttonScale = mCloseButton->GetScale();
    float height = GetDrawable().mText.GetFont().getHeight();
    if (height <= 0.0f)
        height = kDefaultFontHeight;
    // Chosen so that the font height times the scale is equal for title and glyph. A title font of
    // 14 at window scale 2 gives 28 for a button at scale 1, and 14 for a button at scale 2. A
    // button scale of 0 or less counts as 1.
    const float buttonHeight = height * ownScale / (buttonScale > 0.0f ? buttonScale : 1.0f);
    juce::Font font = mCloseButton->GetDrawable().mText.GetFont();
    if (font.getHeight() != buttonHeight)
        mCloseButton->GetDrawable().SetFont(font.withHeight(buttonHeight), true);
    // The whole square takes the pointer, not only where it paints.
    mCloseButton->GetAttributesMap().GetAttribute("alpha-hit-test").mSetter(*mCloseButton,
                                                                            DeclarativeUI::AttributeValue(false));
    // The same margin is used above and to the right. A bar of 60 with a button of 50 gives 5, so
    // in a window 400 wide the button sits at 345, 5.
    const int margin = (mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setTopLeftPosition(getWidth() - mCloseButton->getWidth() - margin, margin);
    // release empties the unique_ptr, so a second run does not add the button again. mCloseButton
    // keeps pointing to it.
    if (mOwnedCloseButton != nullptr)
        AddNamedChild(mOwnedCloseButton.release());
    // A title of 26 in a window 260 high gives 0.1, and after a resize to 520 the bar is painted
    // 52 high. A window without height gives 0 and so no bar.
    mTitleFraction = getHeight() > 0 ? float(mTitleHeight) / float(getHeight()) : 0.0f;
}

void AWindow::PaintContent(juce::Graphics& g)
{
    // The base class paints first, so the bar, the line and the title lie on top of its content.
    SmartComponent::PaintContent(g);
    const int titleBottom = int(float(getHeight()) * mTitleFraction);
    g.setColour(mTitleBackgroundColour);
    g.fillRect(0, 0, getWidth(), titleBottom);
    if (mTitleSeparatorColour.getAlpha() != 0)
    {
        g.setColour(mTitleSeparatorColour);
        // Inset by 16 on both sides: in a window 400 wide the line runs from 16 to 384, directly
        // below the bar.
        g.fillRect(juce::Rectangle<float>(16.0f, float(getHeight()) * mTitleFraction, float(getWidth() - 32), 1.0f));
    }
    g.setColour(mTitleTextColour);
    g.setFont(GetDrawable().mText.GetFont());
    const juce::String title = ToJuceString(mTitle);
    // A negative value, the default, means centred over the full width. From 0 up it is a left
    // edge that grows with the scale: 10 at scale 1.5 gives 15, and the text box is narrowed by
    // the same 15 so that it still ends at the right edge.
    if (mTitleTextX < 0.0f)
        g.drawText(title, 0, 0, getWidth(), titleBottom, juce::Justification::centred, false);
    else
    {
        const int x = int(mTitleTextX * GetScale());
        g.drawText(title, x, 0, getWidth() - x, titleBottom, juce::Justification::centredLeft, false);
    }
}

void AWindow::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // Handled before the base class, which ignores every component but the panel.
    if (inComponent == mCloseButton)
    {
        Close();
        return;
    }
    ATopLevelComponent::onSmartComponentClicked(inComponent, inEvent);
}

} // namespace Corvane::JuceCorvaneLib
