// The keyboard selector's creation: its attributes and their checks, its parameter roles, signals
// and slots, and the state it starts with.
#include "jucecorvanelib/src/widgets/KeyboardSelector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kKeyboardSelectorSource = "jucecorvanelib/src/widgets/KeyboardSelector";

// The attributes of the element and its style.
struct Reader
{
    // Reader borrows all four and copies none, so a Reader may not outlive the node tree, the
    // shared state or the name it was built from; Create uses it only within its own call.
    const Node* mNode;
    const Node* mStyle;
    SShared& mShared;
    const std::string& mName;

    const rapidxml::xml_attribute<char>* Find(const char* inName) const
    {
        return XMLUtils::FindAttribute(inName, mNode, mStyle);
    }
    // An 8-bit number: an expression whose whole value lies in 0..max; the missing required one
    // and the one out of range name the component when asked.
    uint8_t Key(const char* inName, int64_t inMax, std::optional<uint8_t> inDefault, bool inNamed) const
    {
        const auto* attribute = Find(inName);
        if (attribute == nullptr)
        {
            if (inDefault)
                return *inDefault;
            // Reached only without an attribute and without a default. The null pointer makes the
            // shared check report the missing name, and it has to throw here, because the next
            // statement dereferences the attribute.
            XMLUtils::CheckRequiredAttribute(nullptr, kKeyboardSelectorSource, __LINE__, inName, mName);
        }
        // The length goes along because a rapidxml value need not end in a zero.
        const double value = VodizivUdo::ArithmeticExpression::Evaluate(
            std::string(attribute->value(), attribute->value_size()), mShared.mDoubleConstants);
        // A double beyond the range of int64_t can't be converted with a defined result, so huge
        // values are pulled to 1e18 first and then fail the range check. Fractions drop towards
        // zero: 128.9 counts as 128 and -0.5 as 0.
        const auto whole = int64_t(std::trunc(std::clamp(value, -1e18, 1e18)));
        if (whole < 0 || whole > inMax)
            XMLUtils::ThrowTooBig(inNamed ? mName + ": " : std::string(), inName, std::to_string(whole),
                                  std::to_string(inMax), kKeyboardSelectorSource, __LINE__);
        // The cast loses nothing as long as callers pass a maximum of at most 255.
        return uint8_t(whole);
    }
    juce::Colour RequiredColour(const char* inName) const
    {
        const auto* attribute = Find(inName);
        XMLUtils::CheckRequiredAttribute(attribute, kKeyboardSelectorSource, __LINE__, inName, mName);
        return AColour::GetColourFromAttribute(attribute, mShared);
    }
    juce::Colour Colour(const char* inName, juce::Colour inDefault) const
    {
        const auto* attribute = Find(inName);
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, mShared) : inDefault;
    }
    float Fraction(const char* inName, float inDefault) const
    {
        return XMLUtils::GetBoundedAttribute<float>(inName, mNode, mStyle, inDefault, mShared.mDoubleConstants, 1.0f);
    }
    bool Flag(const char* inName, bool inDefault) const
    {
        return XMLUtils::GetBoolAttribute(inName, mNode, mStyle, inDefault, mShared.mDoubleConstants);
    }
};

[[noreturn]] void Fail(const std::string& inName, const std::string& inMessage)
{
    throw CException(inName + inMessage, kKeyboardSelectorSource, __LINE__);
}
} // namespace

// Indexed by Role, so the names must keep the order of that enum; the constructor also takes its
// length as the number of roles.
const std::vector<std::string> KeyboardSelector::kRoleNames = {"FirstNote",  "LastNote",   "RootNote",
                                                               "LowFading", "HighFading", "NotePressed"};

// Tests each note with IsWhite. Twelve keys from note 0 give 7, and the full 128 keys give 75, so
// the result fits in 8 bits; a count of zero gives 0.
uint8_t KeyboardSelector::CountWhiteKeys(int inFirstKey, int inNbKeys)
{
    int count = 0;
    for (int note = inFirstKey; note < inFirstKey + inNbKeys; ++note)
        count += IsWhite(note) ? 1 : 0;
    return uint8_t(count);
}

// Reads the parameters and attributes, checks the key range, then hands finished values to the
// constructor, which checks the roles. Some colours and flags default to values read earlier, so
// the order of the reads matters. The caller owns the returned widget.
KeyboardSelector* KeyboardSelector::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Reader read{inNode, GetStyleNode(ioShared, inNode->first_attribute("predefined-style")), ioShared, inName};

    KeyboardSelectorAttributes a;
    a.mNbKeys = read.Key("nb-keys", 128, std::nullopt, true);
    a.mFirstKey = read.Key("first-key", 127, uint8_t(0), false);
    a.mBlackHeightReduction = read.Key("black-h-reduc", 255, uint8_t(1), false);
    if (!IsWhite(a.mFirstKey))
        Fail(inName, ": first key must be white");
    // The last key is first plus count minus one: 49 keys from 36 end on 84, a multiple of 12 and
    // so white.
    if (!IsWhite(a.mFirstKey + a.mNbKeys - 1))
        Fail(inName, ": last key must be white");
    // The sum is computed as int and can't wrap at 256. Since IsWhite has no upper limit, this
    // check is still needed: 20 keys from 120 end on 139, which counts as white, but 140 exceeds
    // 128.
    if (a.mFirstKey + a.mNbKeys > 128)
        Fail(inName, ": keys must be in [0,127]");

    a.mWhiteInactive = read.RequiredColour("white-inactive");
    a.mWhiteActive = read.RequiredColour("white-active");
    a.mBlackInactive = read.RequiredColour("black-inactive");
    a.mBlackActive = read.RequiredColour("black-active");
    a.mBorderColour = read.Colour("c-border-color", juce::Colour(0u));
    // Unless given, pressed colours are blends of the inactive and active ones, 70 % towards
    // active inside the zone and 30 % outside, so both base colours must already be read.
    a.mWhitePressedActive =
        read.Colour("white-pressed-active", a.mWhiteInactive.interpolatedWith(a.mWhiteActive, 0.7f));
    a.mWhitePressedInactive =
        read.Colour("white-pressed-inactive", a.mWhiteInactive.interpolatedWith(a.mWhiteActive, 0.3f));
    a.mBlackPressedActive =
        read.Colour("black-pressed-active", a.mBlackInactive.interpolatedWith(a.mBlackActive, 0.7f));
    a.mBlackPressedInactive =
        read.Colour("black-pressed-inactive", a.mBlackInactive.interpolatedWith(a.mBlackActive, 0.3f));
    a.mFadingColour = read.Colour("fading-color", juce::Colour(0x00FFFFFFu));
    a.mFadingBarColour = read.Colour("fading-bar-color", a.mFadingColour);
    // The root note defaults to the white keys' two colours swapped, which sets it apart from its
    // neighbours in either state.
    a.mRootInactive = read.Colour("root-inactive", a.mWhiteActive);
    a.mRootActive = read.Colour("root-active", a.mWhiteInactive);
    a.mBlackHeight = read.Fraction("black-height", 0.5f);
    a.mBlackWidth = read.Fraction("black-width", 0.7f);
    a.mFillBlackNotes = read.Flag("fill-black-notes", true);
    a.mBlackActiveContour = read.Flag("black-active-contour", true);
    a.mIsRealKeyboard = read.Flag("is-real-kbd", false);
    // Defaults to the real-keyboard flag, which must therefore be read just before.
    a.mHideWhenAllRangeAvailable = read.Flag("dontDisplayIfAllRangeAvailable", a.mIsRealKeyboard);
    a.mSelectorMouseInteraction = read.Flag("selector-mouse-interaction", true);
    a.mConstantSpacedNotes = read.Flag("constant-spaced-notes", false);

    DeclarativeUI::ParamListDescription description = ParametersAttributes::ParamListDescriptionOf(params, kRoleNames);
    return new KeyboardSelector(inName, std::move(description), a, params.mParamNames);
}

// The bases are built first, so the body can rely on the copied attributes and on mParamIds. The
// body registers signals and slots, then refuses role combinations that can't work.
KeyboardSelector::KeyboardSelector(const std::string& inName, DeclarativeUI::ParamListDescription inDescription,
                                   const KeyboardSelectorAttributes& inAttributes,
                                   const std::vector<std::string>& inParamNames)
    : SmartComponent(inName),
      IViewControlledWithParamList(this, std::move(inDescription), uint32_t(kRoleNames.size())),
      KeyboardSelectorAttributes(inAttributes)
{
    mWhiteKeyCount = CountWhiteKeys(mFirstKey, mNbKeys);

    using DeclarativeUI::SignatureIndexOf;
    // The signal is registered by raw pointer while the member keeps ownership, so it must not be
    // replaced or reset while registered.
    mActiveZoneDragged = std::make_unique<DeclarativeUI::Signal<void(int, int)>>();
    RegisterSignal("ActiveZoneDragged", SignatureIndexOf<void(int, int)>, mActiveZoneDragged.get());
    mRootNoteDragged = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    RegisterSignal("RootNoteDragged", SignatureIndexOf<void(int)>, mRootNoteDragged.get());
    RegisterSlot<void(int, int)>("SetActiveZone", SignatureIndexOf<void(int, int)>,
                                 [this](int inFirst, int inLast) { SetActiveZone(inFirst, inLast); });
    // A single note is a zone whose two ends are equal, so both zone parameters receive it.
    RegisterSlot<void(int)>("SetActiveNote", SignatureIndexOf<void(int)>,
                            [this](int inNote) { SetActiveZone(inNote, inNote); });
    using Text = const std::string&;
    const auto colourSlot = [this](const char* inSlot, std::vector<juce::Colour KeyboardSelectorAttributes::*> inMembers) {
        // The member list is captured by value because the slot outlives this constructor's
        // locals.
        RegisterSlot<void(Text)>(inSlot, SignatureIndexOf<void(Text)>, [this, inMembers](Text inText) {
            const juce::Colour colour = AColour::ParseSlotColour(inText);
            for (const auto member : inMembers)
                this->*member = colour;
            repaint();
        });
    };
    // This slot and the next change one colour only; pressed and root colours that Create derived
    // from it keep their values.
    colourSlot("SetBlackActiveColor", {&KeyboardSelectorAttributes::mBlackActive});
    colourSlot("SetWhiteActiveColor", {&KeyboardSelectorAttributes::mWhiteActive});
    colourSlot("SetAllPressedColor",
               {&KeyboardSelectorAttributes::mWhitePressedActive, &KeyboardSelectorAttributes::mWhitePressedInactive,
                &KeyboardSelectorAttributes::mBlackPressedActive, &KeyboardSelectorAttributes::mBlackPressedInactive});

    // An id of -1 marks a role without a parameter.
    const auto bound = [this](Role inRole) { return mParamIds[inRole] != -1; };
    const std::string name = GetTitle();
    if (mIsRealKeyboard && !bound(kNotePressed))
        Fail(name, ": Can't be real kbd if no note linked");
    if (bound(kLowFading) != bound(kHighFading))
        Fail(name, ": You need to provide both 2 fading parameters or none");
    // Past the pair check, one bound fading role implies the other. Without them the fraction
    // stays 0.
    if (bound(kLowFading))
        mFadingBarFraction = 0.2f;
    if (bound(kNotePressed))
    {
        // The empty test comes first because back() on an empty vector is undefined.
        if (inParamNames.empty() || inParamNames.back() != kRoleNames[kNotePressed])
            Fail(name, ": NotePressed must be the last parameter.");
        std::vector<uint32_t> keys;
        // Key 0 uses the role's own id, so the loop starts at 1: with id 40 and 25 keys it adds 41
        // to 64. A single key adds nothing.
        for (uint32_t key = 1; key < mNbKeys; ++key)
            keys.push_back(uint32_t(mParamIds[kNotePressed]) + key);
        if (!keys.empty())
            Init(keys);
    }
    if (bound(kFirstNote) != bound(kLastNote))
        Fail(name, ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.");
}

KeyboardSelector::~KeyboardSelector()
{
    // The slots reach into this widget: no signal may call them once it goes.
    DisconnectIncoming();
}

void KeyboardSelector::ParameterValueChanged(int32_t /*inParamId*/)
{
    repaint();
}

// Wraps the write in a gesture of its own and scales the note to 0..1, so 127 becomes 1.0 and 60
// about 0.472. An unbound role or an absent controller makes it a no-op.
void KeyboardSelector::WriteNote(Role inRole, int inNote)
{
    const int32_t id = mParamIds[inRole];
    auto* controller = id != -1 && HasParameterController() ? GetParameterController(id) : nullptr;
    if (controller == nullptr)
        return;
    controller->BeginGesture();
    controller->SetValue(true, float(inNote) / 127.0f);
    controller->EndGesture();
}

void KeyboardSelector::SetActiveZone(int inFirst, int inLast)
{
    // Clamping precedes the narrowing: 300 would otherwise turn into 44, and -1 into 255, the
    // value of kNoNote. The ends aren't sorted, and both are stored before either parameter is
    // written, so code run by those writes finds the complete new zone.
    mActiveFirst = uint8_t(std::clamp(inFirst, 0, 127));
    mActiveLast = uint8_t(std::clamp(inLast, 0, 127));
    WriteNote(kFirstNote, mActiveFirst);
    WriteNote(kLastNote, mActiveLast);
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
