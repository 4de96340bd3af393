/*
 * Connects one preset popup menu to a clickable text component. A click builds the menu and shows
 * it asynchronously; the answer is taken into the menu's selection, and SetPreset then updates the
 * text and fires the change signal. The menu's mSelectedPreset is the shared state: the hover
 * text, the modified mark and outside listeners read it, so it must be written before any signal
 * goes out. An answer can arrive after the component is destroyed, which the mAlive flag detects.
 */
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/ui/PresetMenuRunner.h"
#include "jucecorvanelib/src/PresetManager/PresetConstants.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// An absent attribute gives the default without parsing; a present one is parsed as a boolean
// expression that may use the view's constants.
bool ReadFlag(const rapidxml::xml_node<char>* inNode, const std::string& inAttribute, const std::string& inName,
              const SShared& inShared, bool inDefault)
{
    const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, nullptr);
    if (attribute == nullptr)
        return inDefault;
    return VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(attribute), inName, inAttribute,
                                                       inShared.mDoubleConstants);
}
} // namespace

PresetLoaderComponent* PresetLoaderComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared, IPresetManager& inManager)
{
    const auto* modeAttribute = XMLUtils::FindAttribute(PresetConstants::kModeAttribute, inNode, nullptr);
    const auto mode = PresetConstants::kLoaderModes.find(std::string(XMLUtils::AttributeText(modeAttribute)));
    // An unknown or absent mode text is not an error: the lookup fails and the menu falls back to
    // kAll.
    const int32_t modeValue = mode == PresetConstants::kLoaderModes.end() ? PresetPopupMenu::kAll : mode->second;
    const bool multiChild = ReadFlag(inNode, PresetConstants::kDisplayMultiChildAttribute, inName, ioShared, true);
    auto loader = std::make_unique<PresetLoaderComponent>(inName, inManager, modeValue, multiChild);
    loader->mDisplayPresetName = ReadFlag(inNode, PresetConstants::kDisplayPresetNameAttribute, inName, ioShared, true);
    return loader.release();
}

PresetLoaderComponent::PresetLoaderComponent(const std::string& inName, IPresetManager& inManager, int32_t inMode,
                                             bool inDisplayMultiChild)
    : SmartComponent(inName), mPresetManager(inManager), mPopupMenu(inManager, inMode, inDisplayMultiChild)
{
    using Text = const std::string&;
    RegisterSignal(PresetConstants::kOpenPopupSignal, DeclarativeUI::SignatureIndexOf<void(Text)>, &mOpenPopupSignal);
    RegisterSignal(PresetConstants::kCurrentPresetNameHoveredSignal, DeclarativeUI::SignatureIndexOf<void(Text)>,
                   &mHoveredNameSignal);
}

PresetLoaderComponent::~PresetLoaderComponent()
{
    *mAlive = false;
}

void PresetLoaderComponent::SetPreset(const PresetPopupMenu::Entry& inEntry, bool inNotify)
{
    // The selection is stored before the signal below, because a listener such as
    // PresetMultiLoaderComponent reads it back from the menu rather than from the signal, which
    // carries only the component's name.
    mPopupMenu.mSelectedPreset = inEntry.id;
    if (mDisplayPresetName)
        SetText(inEntry.id.mName);
    repaint();
    if (inNotify)
        Fire(mBuiltInSignals.mComponentChanged, getName().toStdString());
}

void PresetLoaderComponent::RefreshModifiedMark()
{
    if (!mDisplayPresetName)
        return;
    // With an unmodified preset the mark is empty, so the text keeps what it shows. With a
    // modified one, "Pad" becomes "Pad*", and a second call finds the trailing "*" and leaves it
    // alone.
    const std::string mark = mPresetManager.IsModified() ? "*" : "";
    const std::string& text = GetText();
    if (text.empty())
        SetText(mPopupMenu.mSelectedPreset.mName + mark);
    else if (!(mark.size() == 1 && text.back() == mark[0]))
        SetText(text + mark);
    repaint();
}

std::string PresetLoaderComponent::HoverText() const
{
    const PresetDataId& selected = mPopupMenu.mSelectedPreset;
    std::string text = selected.mName;
    // A negative part index is raised to 0 before the unsigned conversion, which would otherwise
    // turn -1 into a huge part number.
    if (selected.mMode == eMode_Multi)
        text += " " + GetPartLabel(uint32_t(std::max(mPopupMenu.mSelectedPartIndex, 0)), ToInstrumentId(selected.mInstrument)).caption;
    return text;
}

void PresetLoaderComponent::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    mHoveredNameSignal(HoverText());
}

void PresetLoaderComponent::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    mHoveredNameSignal(std::string());
}

void PresetLoaderComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !GetReactToMouseWhenDisabled())
        return;
    // Sent before the menu is built, so listeners hear of the click even when the build below
    // throws and no menu appears.
    mOpenPopupSignal(getName().toStdString());
    SmartComponent::mouseDown(inEvent);
    try
    {
        mPopupMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "[PresetLoaderComponent] ", error.what());
        return;
    }
    // The menu answers after this function has returned, so the lambda tests the weak pointer
    // before it touches any member. Only a positive result from TakeChoice counts as a choice; a
    // dismissed menu leaves text and selection as they were and fires nothing.
    ShowToolkitMenu(mPopupMenu, [this, alive = std::weak_ptr<bool>(mAlive)](int32_t inItemId) {
        if (alive.expired() || mPopupMenu.TakeChoice(inItemId) <= 0)
            return;
        SetPreset({mPopupMenu.mSelectedPreset, mPopupMenu.mSelectedPartIndex}, true);
    });
}

void PresetLoaderComponent::enablementChanged()
{
    // When enabled, the foreground colour has alpha 0 and is therefore fully transparent; when
    // disabled, mDisableColour takes its place.
    mDrawable.mForeground.SetColour(IsDisabledHere() ? mDisableColour : juce::Colour(0x00FFFFFFu));
    SmartComponent::enablementChanged();
}

} // namespace Corvane::JuceCorvaneLib
