/*
 * Turns mouse presses, double clicks and Escape into toggle buttons being switched off. The global
 * mouse listener passes presses to OnPress and double clicks to HandleWaveformDoubleClick; OnPress
 * and Escape both lead to CloseHiddenEditors, and each path ends in SwitchOff. The names read in
 * Create are looked up again from SearchRoot at each event, so no pointer to a panel or button is
 * kept between events. Listening is gated twice: the mouse by registration with the desktop,
 * Escape by mListening.
 */
#include "lumo/src/controller/gui/LumoEventListener.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <cstdlib>
#include <type_traits>

namespace Corvane::JuceCorvaneLib::Lumo
{

using DeclarativeUI::SmartComponent;

// The desktop keeps a plain pointer to its listeners, so this one has to leave the list before it
// dies. After an earlier Unregister the call does nothing.
GlobalMouseListener::~GlobalMouseListener()
{
    Unregister();
}

void GlobalMouseListener::Register()
{
    // The constructor registers already, so a later ListenToEvents(1) must not add the listener a
    // second time.
    if (mRegistered)
        return;
    juce::Desktop::getInstance().addGlobalMouseListener(this);
    mRegistered = true;
}

void GlobalMouseListener::Unregister()
{
    if (!mRegistered)
        return;
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mRegistered = false;
}

void GlobalMouseListener::mouseDown(const juce::MouseEvent& inEvent)
{
    mOwner.OnPress(inEvent.originalComponent);
}

void GlobalMouseListener::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    mOwner.HandleWaveformDoubleClick(inEvent.originalComponent);
}

LumoEventListener* LumoEventListener::Create(const Corvane::Lumo::ProductElementContext& inContext)
{
    const auto* node = &inContext.mNode;
    const auto* style = GetStyleNode(inContext.mShared, node->first_attribute("predefined-style"));
    auto listener = std::make_unique<LumoEventListener>(inContext.mTitle);
    // Splits a comma-separated attribute into whichever container it is given, a vector or a set.
    // A missing or empty attribute leaves the container empty, which turns off the feature that
    // relies on it.
    const auto list = [&](const char* inName, auto& ioList) {
        const std::string text = XMLUtils::GetResolvedStringAttribute(inContext.mShared, inName, node, style, "");
        if (text.empty())
            return;
        std::vector<std::string> parts;
        SplitString(text, parts, ",");
        ioList = typename std::decay_t<decltype(ioList)>(parts.begin(), parts.end());
    };
    list("dont-consider-as-background", listener->mBackground);
    list("pd_editor_comps", listener->mEditorNames);
    list("shape_comps", listener->mToggleNames);
    list("waveform_comps", listener->mWaveformNames);
    // Without the attribute, or with text that atoi reads as 0, the group size stays 0 and double
    // clicks are ignored.
    if (const auto* size = node->first_attribute("waveform_number"))
        listener->mGroupSize = int32_t(std::atoi(size->value()));
    return listener.release();
}

LumoEventListener::LumoEventListener(const std::string& inName) : SmartComponent(inName)
{
    RegisterSlot<void(int)>("ListenToEvents", DeclarativeUI::e_void_int, [this](int inOn) { ListenToEvents(inOn); });
    // Escape reaches it while it has the focus: a click on what it holds that takes no focus of its
    // own gives it the focus, and keys its children leave pass up to it.
    setWantsKeyboardFocus(true);
    mMouseListener.Register();
}

LumoEventListener::~LumoEventListener()
{
    DisconnectIncoming();
    mMouseListener.Unregister();
}

void LumoEventListener::ListenToEvents(int inOn)
{
    mListening = inOn != 0;
    if (mListening)
        mMouseListener.Register();
    else
        mMouseListener.Unregister();
}

bool LumoEventListener::keyPressed(const juce::KeyPress& inKey)
{
    // Only a bare Escape counts. Returning false lets the key travel on to the parent component.
    const auto modifiers = inKey.getModifiers();
    if (!mListening || inKey.getKeyCode() != juce::KeyPress::escapeKey || modifiers.isShiftDown() ||
        modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;
    CloseHiddenEditors();
    return true;
}

void LumoEventListener::OnPress(const juce::Component* inComponent)
{
    // The cast yields null both for a null pointer and for a plain JUCE component, so neither
    // closes anything.
    const auto* component = dynamic_cast<const SmartComponent*>(inComponent);
    if (component == nullptr || mBackground.count(component->getName().toStdString()) != 0)
        return;
    CloseHiddenEditors();
}

const SmartComponent* LumoEventListener::SearchRoot() const
{
    // Climbs only while the parent is a smart component; the first other parent ends the search.
    const SmartComponent* root = this;
    for (auto* parent = dynamic_cast<const SmartComponent*>(getParentComponent()); parent != nullptr;
         parent = dynamic_cast<const SmartComponent*>(parent->getParentComponent()))
        root = parent;
    return root;
}

void LumoEventListener::SwitchOff(const std::string& inToggleName) const
{
    auto* button = dynamic_cast<Button*>(SearchRoot()->FindChild(inToggleName, true));
    if (button != nullptr && button->GetToggleState())
        button->SetToggleState(false);
}

void LumoEventListener::CloseHiddenEditors()
{
    // A panel without a button of its own position is skipped.
    for (size_t i = 0; i < mEditorNames.size() && i < mToggleNames.size(); ++i)
    {
        // isShowing is also false when a parent is hidden, so a panel on a hidden page counts as
        // closed.
        const SmartComponent* editor = SearchRoot()->FindChild(mEditorNames[i], true);
        if (editor != nullptr && !editor->isShowing())
            SwitchOff(mToggleNames[i]);
    }
}

void LumoEventListener::HandleWaveformDoubleClick(const juce::Component* inComponent)
{
    const auto* component = dynamic_cast<const SmartComponent*>(inComponent);
    // Groups of no name are no groups.
    if (component == nullptr || mGroupSize <= 0)
        return;
    // With a group size of 3 and six names there are two groups: names 0 and 1 switch off toggle
    // 0, names 3 and 4 toggle 1, while 2 and 5 match nothing. Names left over after the last whole
    // group are ignored.
    const std::string name = component->getName().toStdString();
    const size_t size = size_t(mGroupSize);
    const size_t groups = mWaveformNames.size() / size;
    for (size_t group = 0; group < groups; ++group)
    {
        // The group's last name is not one of its waveforms.
        for (size_t k = 0; k + 1 < size; ++k)
            if (mWaveformNames[group * size + k] == name)
            {
                if (group < mToggleNames.size())
                    SwitchOff(mToggleNames[group]);
                return;
            }
    }
}

} // namespace Corvane::JuceCorvaneLib::Lumo
