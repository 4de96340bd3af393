// The soft keyboard: its creation, the keys cloned from the templates and spread over the width,
// presses, glissandi and releases written to the key parameters, and the keys lit by them.
#include "jucecorvanelib/src/widgets/SoftKeyboard.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"

#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
// Shows a row of piano keys and ties each to one parameter of a list. Create reads the counts and
// the parameter ids; once the children are loaded, BuildKeys clones the two templates into
// mKeysContainer and listens to each clone. Mouse events on a key go through WriteNote to a
// parameter, and parameter changes come back through ParameterValueChanged to Light, which
// switches the key on or off. Both directions use mStartNoteOffset: list position = key index +
// offset. mSoundingKeys maps the key that was pressed to the key now sounding for it, or to -1
// while none does. The images form makes its own templates before the same BuildKeys.
constexpr const char* kSoftKeyboardSource = "jucecorvanelib/src/widgets/SoftKeyboard";

// The default counts only when neither the node nor the style has the attribute. Passing
// std::nullopt makes the attribute required, and a negative count throws.
int ReadCount(const char* inName, const Node* inNode, const Node* inStyle, SShared& ioShared,
              const std::string& inComponent, std::optional<int> inDefault)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    if (attribute == nullptr && inDefault)
        return *inDefault;
    const int value = XMLUtils::GetRequiredBoundedAttribute<int>(inName, inNode, inStyle, ioShared.mDoubleConstants,
                                                                 INT_MAX, inComponent);
    if (value < 0)
        throw CException(inComponent + ": attribute " + inName + " is negative: " + std::to_string(value), kSoftKeyboardSource,
                         __LINE__);
    return value;
}
} // namespace

SoftKeyboard* SoftKeyboard::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const int keys = ReadCount("nb-keys", inNode, style, ioShared, inName, std::nullopt);
    // Without "nb-keys-handled" there is one parameter per key. A larger count gives the list
    // positions that are reached only by moving the start note offset.
    const int handled = ReadCount("nb-keys-handled", inNode, style, ioShared, inName, keys);
    std::vector<uint32_t> ids;
    // The ids follow each other from the first: id 200 with 3 handled keys gives 200, 201 and 202.
    // An id of -1 leaves the list empty, as does a handled count of 0, and both end in the
    // exception below.
    for (int i = 0; i < handled && params.mParamId != -1; ++i)
        ids.push_back(uint32_t(params.mParamId) + uint32_t(i));
    if (ids.empty())
        throw CException("Init failed, no param id defined for component " + inName, kSoftKeyboardSource, __LINE__);
    // Only the node itself is looked at here, so a "white-pressed" that stands in the style alone
    // does not choose the images form.
    if (inNode->first_attribute("white-pressed") != nullptr)
    {
        CLOG("gui", 3, "Using old XML description for <soft-keyboard/>, you might consider moving to the new "
                       "description with templates.");
        return new SoftKeyboardWithImages(inName, ioShared.mParamControllerGenerator, std::move(ids), keys);
    }
    return new SoftKeyboard(inName, ioShared.mParamControllerGenerator, std::move(ids), keys);
}

SoftKeyboard::SoftKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           std::vector<uint32_t> inParamIds, int inKeyCount)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      IViewControlled(inGenerator, inParamIds, this),
      mKeyCount(inKeyCount)
{
    RegisterSlot<void(int)>("SetStartNoteOffset", DeclarativeUI::SignatureIndexOf<void(int)>,
                            [this](int inOffset) { SetStartNoteOffset(inOffset); });
}

// The keys belong to mKeysContainer, a member that is destroyed only after this body, so the raw
// pointers in mKeys are still good here.
SoftKeyboard::~SoftKeyboard()
{
    DisconnectIncoming();
    for (IButton* key : mKeys)
        key->RemoveListener(this);
}

// Must run before BuildKeys, which takes the key colours and the spacing from these three values.
void SoftKeyboard::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    mFirstNote = XMLUtils::GetRequiredBoundedAttribute<int>("first-midi-note", inNode, inStyle,
                                                            ioShared.mDoubleConstants, INT_MAX, GetTitle());
    mStartNoteOffset = XMLUtils::GetBoundedAttribute<int>("start-note-offset", inNode, inStyle, 0,
                                                          ioShared.mDoubleConstants, INT_MAX);
    mStretch = XMLUtils::GetBoolAttribute("stretch", inNode, inStyle, true, ioShared.mDoubleConstants);
}

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    BuildKeys();
}

int SoftKeyboard::CountWhiteKeys() const
{
    int count = 0;
    for (int i = 0; i < mKeyCount; ++i)
        count += IsBlack(mFirstNote + i) ? 0 : 1;
    return count;
}

// Gives nullptr for an index outside the keys, negative ones included. Light relies on this for
// parameters that have no key at the current offset.
IButton* SoftKeyboard::GetKey(int inIndex) const
{
    return inIndex >= 0 && inIndex < int(mKeys.size()) ? mKeys[size_t(inIndex)] : nullptr;
}

// Builds all keys anew from the templates at the widget's present size. The old keys lose their
// listener and leave mKeys first, since replacing the container drops them and would leave the raw
// pointers dangling. A missing or wrongly typed template ends in an exception.
void SoftKeyboard::BuildKeys()
{
    for (IButton* key : mKeys)
        key->RemoveListener(this);
    mKeys.clear();
    mSoundingKeys.clear();
    mKeysContainer = std::make_unique<SmartComponent>(GetTitle() + "_KeysContainer");
    mKeysContainer->setBounds(0, 0, getWidth(), getHeight());
    addAndMakeVisible(mKeysContainer.get());

    const auto required = [this](const std::string& inSuffix) {
        const std::string name = GetTitle() + inSuffix;
        auto* button = dynamic_cast<IButton*>(GetRequiredChild(name, false));
        if (button == nullptr)
            throw CException("[SmartComponent] Mandatory child " + name + " was found but didn't have the expected type",
                             kSoftKeyboardSource, __LINE__);
        return button;
    };
    // The lookup by name runs only while the pointer is null, so templates set by CreateTemplate
    // are used as they are.
    if (mWhiteTemplate == nullptr)
        mWhiteTemplate = required(" White Key Template");
    if (mBlackTemplate == nullptr)
        mBlackTemplate = required(" Black Key Template");

    const int whites = CountWhiteKeys();
    const int whiteWidth = mWhiteTemplate->getWidth(), blackWidth = mBlackTemplate->getWidth();
    // Spreads the leftover width over the gaps between white keys; with fewer than two there is no
    // gap and the division is avoided. Five keys of 100 in a width of 502 give a gap of 0.5:
    // wholeGap 0 and fraction 0.5.
    const float gap = whites >= 2 ? float(getWidth() - whiteWidth * whites) / float(whites - 1) : 0.0f;
    const int wholeGap = int(gap);
    const float fraction = gap - float(wholeGap);
    const int whiteStep = whiteWidth + wholeGap;
    // Centres a black key on the gap after its white key: white width 20, gap 2 and black width 12
    // give 15, so the key covers 15 to 27 around the gap's middle at 21.
    const int blackShift = whiteWidth + (wholeGap - blackWidth) / 2;
    // Without stretching, the lost fractions stay as a margin and half of it goes to the left:
    // (2.5 - 0.5) * 0.5 = 1 pixel for the five keys above.
    int whiteX = mStretch ? 0 : int((float(whites) * 0.5f - 0.5f) * fraction);
    // A black key that comes before the first white one stays at the left edge.
    int blackX = 0;
    float carry = 0.0f;

    for (int i = 0; i < mKeyCount; ++i)
    {
        const bool black = IsBlack(mFirstNote + i + mStartNoteOffset);
        // With stretching, the fractions add up in carry and a white key becomes one pixel wider
        // once a whole pixel is there. The five keys start at 0, 100, 200, 301 and 401; the third
        // and fifth are 101 wide, and the last ends at 502.
        const int extra = mStretch && !black && carry >= 1.0f ? 1 : 0;
        IButton& model = black ? *mBlackTemplate : *mWhiteTemplate;
        // A key gets no controller generator and no parameter ids: the keyboard does the writing
        // and lighting for it.
        auto key = std::make_unique<IButton>(GetTitle() + "_Key" + std::to_string(i), nullptr, std::vector<uint32_t>{});
        key->setSize(model.getWidth(), model.getHeight());
        DeclarativeUI::AttributesMap::CopyAttributes(*key, model);
        // The on look is the button's own drawable, outside the smart component's attributes.
        // A model without an on look leaves the key without one: both read their normal looks.
        if (const ADrawable* active = model.FindActiveDrawable())
            DeclarativeUI::AttributesMap::CopyAttributes(key->GetActiveDrawable(), *active);
        key->SetMonostable(true);
        key->AddListener(this);
        key->setTopLeftPosition(black ? blackX : whiteX, 0);
        if (extra == 1)
            key->setSize(key->getWidth() + 1, key->getHeight());
        // The pointer is kept before release() hands the key over to the container; mKeys only
        // refers to it.
        IButton* raw = key.get();
        mKeysContainer->addAndMakeVisible(raw);
        mKeysContainer->AddNamedChild(key.release());
        mKeys.push_back(raw);
        if (!black)
        {
            // Set before whiteX moves on, as the next black key is placed from this white key.
            blackX = whiteX + blackShift + extra;
            whiteX += whiteStep + extra;
            carry += fraction - float(extra);
        }
    }
    // Needs its own pass after all keys are added: a white key added later would otherwise lie
    // over the black key before it.
    for (int i = 0; i < mKeyCount; ++i)
        if (IsBlackKey(i))
            mKeys[size_t(i)]->toFront(false);
    // Comes last because the sizes and looks of all keys are read from the templates above.
    mWhiteTemplate->Close();
    mBlackTemplate->Close();
}

// Resizing does not place the keys again. The container keeps the size it was built with and is
// scaled: built at 500 x 80 and shown at 1000 x 120, it gets the factors 2 and 1.5.
void SoftKeyboard::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // A layout can come before the keys are built, and a container without width or height would
    // mean dividing by zero.
    if (mKeysContainer == nullptr || mKeysContainer->getWidth() <= 0 || mKeysContainer->getHeight() <= 0)
        return;
    mKeysContainer->setTransform(juce::AffineTransform::scale(float(getWidth()) / float(mKeysContainer->getWidth()),
                                                              float(getHeight()) / float(mKeysContainer->getHeight())));
}

uint32_t SoftKeyboard::ComputeVelocity(int /*inBlack*/, bool /*inExempt*/, int& ioY, int& ioHeight)
{
    return VelocityOfFraction(ioY, ioHeight);
}

// Gives -1 for a component that is not one of the keys; the mouse handlers then ignore the event.
int SoftKeyboard::IndexOf(const SmartComponent* inComponent) const
{
    for (size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i] == inComponent)
            return int(i);
    return -1;
}

// Takes a point in the container's coordinates. Black keys are tried first because they overlap
// the white ones, and their hitTest lets a point on a see-through part fall to the white key
// below. White keys are tested by their bounds alone. Disabled keys are passed over unless they
// react to the mouse; -1 means no key.
int SoftKeyboard::KeyAt(juce::Point<int> inPoint) const
{
    const auto reacts = [](const IButton& inKey) {
        return inKey.isEnabled() || inKey.GetReactToMouseWhenDisabled();
    };
    for (size_t i = 0; i < mKeys.size(); ++i)
    {
        IButton& key = *mKeys[i];
        if (IsBlackKey(int(i)) && key.getBounds().contains(inPoint) && reacts(key))
        {
            const juce::Point<int> local = key.getLocalPoint(mKeysContainer.get(), inPoint);
            if (key.hitTest(local.x, local.y))
                return int(i);
        }
    }
    for (size_t i = 0; i < mKeys.size(); ++i)
        if (!IsBlackKey(int(i)) && mKeys[i]->getBounds().contains(inPoint) && reacts(*mKeys[i]))
            return int(i);
    return -1;
}

// Takes a position in the parameter list, not a key index, so callers add mStartNoteOffset. Each
// write is a complete gesture of its own, so a held key leaves no gesture open.
void SoftKeyboard::WriteNote(int inListIndex, float inValue)
{
    const uint32_t id = GetParamIdFromIdx(inListIndex);
    DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(id));
    if (controller == nullptr)
        return;
    controller->BeginGesture();
    controller->SetValue(true, inValue);
    controller->EndGesture();
}

void SoftKeyboard::onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    const int index = IndexOf(inComponent);
    if (index < 0)
        return;
    const uint32_t velocity = VelocityOfFraction(juce::roundToInt(inEvent.position.y), inComponent->getHeight());
    // The entry is filed under the pressed key, since JUCE keeps sending the drags and the release
    // to the component that took the press.
    mSoundingKeys[index] = index;
    WriteNote(index + mStartNoteOffset, float(velocity) * kSmallestFraction);
}

// Plays a glissando. Pressing key 3 and sliding to key 4 with offset 12 writes 0 at position 15,
// then the new velocity at 16, and the entry for key 3 now holds 4.
void SoftKeyboard::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    const int index = IndexOf(inComponent);
    if (index < 0)
        return;
    const juce::Point<int> at = mKeysContainer->getLocalPoint(inComponent, inEvent.getPosition());
    const int under = KeyAt(at);
    const auto sounding = mSoundingKeys.find(index);
    if (sounding == mSoundingKeys.end())
        return;
    // The old note ends before the next one starts. Over no key the entry stays at -1, so the
    // glissando goes on when the pointer comes back over a key.
    if (under != sounding->second && sounding->second != -1)
    {
        WriteNote(sounding->second + mStartNoteOffset, 0.0f);
        sounding->second = -1;
    }
    if (under == -1 || under == sounding->second)
        return;
    // The y is relative to the pressed key but fits the key below the pointer too, as BuildKeys
    // puts each key's top at 0.
    const uint32_t velocity = VelocityOfFraction(inEvent.getPosition().y, mKeys[size_t(under)]->getHeight());
    sounding->second = under;
    WriteNote(under + mStartNoteOffset, float(velocity) * kSmallestFraction);
}

// Ends the note that sounds now, which after a glissando is not that of the pressed key. With -1
// the drag has already written the 0.
void SoftKeyboard::onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    const int index = IndexOf(inComponent);
    const auto sounding = mSoundingKeys.find(index);
    if (index < 0 || sounding == mSoundingKeys.end() || sounding->second == -1)
        return;
    WriteNote(sounding->second + mStartNoteOffset, 0.0f);
    mSoundingKeys.erase(sounding);
}

void SoftKeyboard::ParameterValueChanged(int32_t inParamId)
{
    Light(inParamId);
}

// Finds the parameter's place in the list and lights the key that shows it. With offset 12,
// position 15 is key 3, while position 5 gives -7 and so no key. Any value above 0 lights the key,
// however small.
void SoftKeyboard::Light(int32_t inParamId)
{
    const auto& entries = GetEntries();
    int position = -1;
    for (size_t j = 0; j < entries.size(); ++j)
        if (entries[j].mParamId == uint32_t(inParamId))
            position = int(j);
    if (position < 0)
    {
        CLOG("gui", 4, "Cannot find param id ", inParamId, " on the parameter controller list (size:", entries.size(),
             ")");
        return;
    }
    IButton* key = GetKey(position - mStartNoteOffset);
    if (key == nullptr || entries[size_t(position)].mController == nullptr)
        return;
    const float value = std::clamp(entries[size_t(position)].mController->GetValue(), 0.0f, 1.0f);
    if (key->GetToggleState() != (value > 0.0f))
        key->SetToggleState(value > 0.0f);
}

// Moves the keys to other parameters without building them again.
void SoftKeyboard::SetStartNoteOffset(int inOffset)
{
    if (inOffset == mStartNoteOffset)
        return;
    mStartNoteOffset = inOffset;
    bool anyOn = false;
    for (IButton* key : mKeys)
        anyOn = anyOn || key->GetToggleState();
    if (!anyOn)
        return;
    // Keys lit for their old parameters take the state of the new ones: going from offset 0 to 12,
    // key 3 follows position 15 instead of 3.
    for (const auto& entry : GetEntries())
        Light(int32_t(entry.mParamId));
}

// Makes a template from two images under the name BuildKeys would search for, and sets the pointer
// directly. The keyboard's own alpha hit test settings go to the template so that BuildKeys can
// copy them on to the keys.
void SoftKeyboard::CreateTemplate(bool inBlack, int inWidth, int inHeight, const std::string& inReleased,
                                  const std::string& inPressed)
{
    const std::string name = GetTitle() + (inBlack ? " Black Key Template" : " White Key Template");
    auto button = std::make_unique<IButton>(name, nullptr, std::vector<uint32_t>{});
    button->SetImageAttribute("bg-image", inReleased, false);
    button->SetImageAttribute("active-bg-image", inPressed, false);
    for (const char* attribute : {"alpha-hit-test", "alpha-hit-test-threshold"})
        button->GetAttributesMap().GetAttribute(attribute).mSetter(*button,
                                                                    GetAttributesMap().GetAttribute(attribute).mGetter(*this));
    button->setBounds(0, 0, inWidth, inHeight);
    IButton* raw = button.get();
    addAndMakeVisible(raw);
    AddNamedChild(button.release());
    (inBlack ? mBlackTemplate : mWhiteTemplate) = raw;
}

// ---- the images form ------------------------------------------------------------------------------

SoftKeyboardWithImages::~SoftKeyboardWithImages() = default;

void SoftKeyboardWithImages::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    SoftKeyboard::InitSpecificFromXML(inNode, inStyle, ioShared);
    // Each image is also set on the keyboard itself, because UpdateAfterChildrenLoading reads the
    // released images' sizes there. The resolved text is returned for the templates.
    const auto image = [&](const char* inName) {
        const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
        XMLUtils::CheckRequiredAttribute(attribute, kSoftKeyboardSource, __LINE__, inName, GetTitle());
        const std::string text = ioShared.ResolveText(std::string_view(attribute->value(), attribute->value_size()));
        SetImageAttribute(inName, text, true);
        return text;
    };
    mWhitePressed = image("white-pressed");
    mWhiteReleased = image("white-released");
    mBlackPressed = image("black-pressed");
    mBlackReleased = image("black-released");
    mWhiteMargin = XMLUtils::GetBoundedAttribute<int>("white-margin", inNode, inStyle, 0, ioShared.mDoubleConstants,
                                                      INT_MAX);
}

// Sizes and creates both templates, then builds; the order matters, since BuildKeys would
// otherwise look for template children. Width 700 with 7 white keys and margin 2 gives 98 per
// white key, and BuildKeys spreads the 14 pixels left over.
void SoftKeyboardWithImages::UpdateAfterChildrenLoading()
{
    const int whites = CountWhiteKeys();
    const juce::Image white = GetImageAttribute("white-released"), black = GetImageAttribute("black-released");
    // Without a white key or a white image there is nothing to size the keys by: they take the
    // widget's height and no width.
    const int whiteWidth = whites > 0 ? int(float(getWidth()) / float(whites)) - mWhiteMargin : 0;
    // Black keys shrink or grow by the white image's factors: a white image 49 wide shown at 98
    // makes a black image 30 wide into a key of 60.
    const int blackWidth = white.getWidth() > 0 ? int(float(black.getWidth()) * float(whiteWidth) / float(white.getWidth())) : 0;
    const int blackHeight =
        white.getHeight() > 0 ? int(float(black.getHeight()) * float(getHeight()) / float(white.getHeight())) : 0;
    // A margin wider than a key's share makes the width negative, hence the lower bound of 0.
    CreateTemplate(false, std::max(whiteWidth, 0), getHeight(), mWhiteReleased, mWhitePressed);
    CreateTemplate(true, std::max(blackWidth, 0), blackHeight, mBlackReleased, mBlackPressed);
    BuildKeys();
}

} // namespace Corvane::JuceCorvaneLib
