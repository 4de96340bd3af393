/*
 * Shows which parameter one mapping slot of a source drives and lets the user change it. While it
 * lives, a selector is recorded with the mapping manager, which pushes a new target in through
 * ShowTarget; the text, the tooltip and the signals to the view follow from there. Edits go the
 * other way: a press opens a menu or selects a macro for editing, and a choice asks the manager
 * for the change inside one undo step. Menu item ids are positions in mMenuTargets, so BuildMenu
 * has to run before Choose can make sense of one.
 */
#include "vodizivudo/src/Macros/ParamSelector.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <map>
#include <string_view>

namespace Corvane::VodizivUdo
{
namespace
{
// A missing attribute reads as empty. The length is passed because rapidxml can be told to leave
// values without a terminating zero.
std::string Text(const rapidxml::xml_attribute<char>* inAttribute)
{
    return inAttribute != nullptr ? std::string(inAttribute->value(), inAttribute->value_size()) : std::string();
}
} // namespace

// Throws unless there is a mapping manager and the named parameter has at least one mapping slot,
// so no selector is made here without a source to show. The caller receives a bare pointer from
// new. Attributes that are absent keep the defaults of Attributes.
ParamSelector* ParamSelector::Create(const rapidxml::xml_node<char>& inNode, const std::string& inTitle,
                                     JuceCorvaneLib::SShared& ioShared, BaseController& inController)
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(inController.GetParamMappingMgr());
    if (manager == nullptr)
        throw CException("[ParamSelector] " + inTitle + ": no mapping manager", __FILE__, __LINE__);
    const auto* style = JuceCorvaneLib::GetStyleNode(ioShared, inNode.first_attribute("predefined-style"));
    const std::string param = Text(XMLUtils::FindAttribute("param", &inNode, style));
    const auto source = inController.GetParamIdFromName(param, 0);
    if (!source || manager->GetMappingCount(*source) == 0)
        throw CException("[ParamSelector] " + inTitle + ": " + param + " is no mapping source", __FILE__, __LINE__);
    Attributes attributes;
    if (const auto* popup = XMLUtils::FindAttribute("show-popup", &inNode, style))
        attributes.mShowPopup = xml_tools::ParseBool(Text(popup), inTitle, "show-popup");
    if (const auto* index = XMLUtils::FindAttribute("mapping-index", &inNode, style))
        attributes.mMappingIndex = std::stoi(Text(index));
    if (const auto* indirection = XMLUtils::FindAttribute("indirection", &inNode, style))
        attributes.mIndirection = std::stoi(Text(indirection));
    if (const auto* prefix = XMLUtils::FindAttribute("show-prefix", &inNode, style))
        attributes.mShowPrefix = xml_tools::ParseBool(Text(prefix), inTitle, "show-prefix");
    if (const auto* arrow = XMLUtils::FindAttribute("arrow-color", &inNode, style))
        attributes.mArrowColour = JuceCorvaneLib::AColour::GetColourFromAttribute(arrow, ioShared);
    return new ParamSelector(inTitle, *manager, *source, attributes);
}

// The manager is held by reference and used in the destructor, so it must outlive the selector.
ParamSelector::ParamSelector(const std::string& inName, ParamMappingMgr& inManager, uint32_t inSource,
                             const Attributes& inAttributes)
    : SmartComponent(inName), mManager(inManager), mSource(inSource), mAttributes(inAttributes)
{
    mManager.RecordParamSelector(mSource, this);
    ShowOwnTarget();
}

// A negative mapping index means the source's first slot when a target is looked up.
void ParamSelector::ShowOwnTarget()
{
    int32_t target = kNoMapping;
    mManager.FindTargetAt(mSource, size_t(std::max(mAttributes.mMappingIndex, 0)), target);
    ShowTarget(mManager.DescribeSelectorTarget(int32_t(mSource), target));
}

// Taken off and recorded again so that the manager lists the selector under its new source.
void ParamSelector::SetSource(uint32_t inSource)
{
    if (inSource == mSource)
        return;
    mManager.RemoveParamSelector(this);
    mSource = inSource;
    mManager.RecordParamSelector(mSource, this);
    ShowOwnTarget();
}

// The manager holds a bare pointer to the selector and calls it while loading slots, so it has to
// be told.
ParamSelector::~ParamSelector()
{
    mManager.RemoveParamSelector(this);
}

// The names must stand in the order of SignalIndex, since the position found here is the one Send
// indexes with. A signal is created when it is asked for; other names go to the base class.
bool ParamSelector::RegisterSignalImpl(const std::string& inName)
{
    static constexpr std::array<std::string_view, kSignalCount> kNames = {
        "SetParamDefined", "SetAssociatedMacroDefined", "SetNbDiscretizationSteps", "SetBipolar", "EnableClick"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (inName == kNames[i])
        {
            mSignals[i] = std::make_unique<IntSignal>();
            RegisterSignal(inName, JuceCorvaneLib::DeclarativeUI::SignatureIndexOf<void(int)>, mSignals[i].get());
            return true;
        }
    return SmartComponent::RegisterSignalImpl(inName);
}

bool ParamSelector::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "Reset")
    {
        RegisterSlot<void()>(inName, JuceCorvaneLib::DeclarativeUI::e_void_void, [this] { Reset(); });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

void ParamSelector::Send(SignalIndex inSignal, int inValue)
{
    if (mSignals[size_t(inSignal)])
        (*mSignals[size_t(inSignal)])(inValue);
}

void ParamSelector::SetParamDefined(bool inDefined)
{
    mParamDefined = inDefined;
    Send(kParamDefined, inDefined ? 1 : 0);
    repaint();
}

void ParamSelector::ShowTarget(const SelectorTarget& inTarget)
{
    // A selector of one mapping slot (a row of the macro panel) names a two-part preset's part.
    const std::string part = mAttributes.mMappingIndex >= 0 ? inTarget.mPartPrefix : std::string();
    // With part prefix "A ", prefix "Osc " and text "Level", a row of the macro panel shows "A Osc
    // Level", or "A Level" with prefixes off. An empty text drops both prefixes, and the no-target
    // text is shown.
    mTargetName = inTarget.mText.empty()
                      ? std::string()
                      : part + (mAttributes.mShowPrefix ? inTarget.mPrefix + inTarget.mText : inTarget.mText);
    SetText(mTargetName.empty() ? std::string(kNoTargetText) : mTargetName);
    UpdateTooltip();
    // Read before mTarget is replaced: a target that says nothing about the macro keeps the answer
    // given last.
    const std::optional<bool> macroDefined = mTarget.mMacroDefined;
    mTarget = inTarget;
    if (!mTarget.mMacroDefined)
        mTarget.mMacroDefined = macroDefined;
    SendTarget();
}

void ParamSelector::SendTarget()
{
    SetParamDefined(mTarget.mDefined || mManager.IsAssignModeOn());
    Send(kAssociatedMacroDefined, mTarget.mMacroDefined.value_or(false) ? 1 : 0);
    Send(kNbDiscretizationSteps, mTarget.mSteps);
    Send(kBipolar, mTarget.mBipolar ? 1 : 0);
}

void ParamSelector::InitAfterAllGUILoaded(JuceCorvaneLib::SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    // The view's connections are made now: what they show follows the target the selector
    // was told while it was built.
    SendTarget();
}

// Leaving the mode falls back to what the last target said, so an empty slot shows as undefined
// again.
void ParamSelector::ShowAssignMode(bool inOn)
{
    SetParamDefined(inOn || mTarget.mDefined);
}

// mClickable holds what the element allowed when it was loaded, so a selector made without clicks
// does not get them when the manager reloads a slot.
void ParamSelector::EnableClick()
{
    if (!mClickable)
        return;
    setInterceptsMouseClicks(true, true);
    Send(kEnableClick, 1);
}

// Until the description is read, the tooltip is left as it is, because UpdateAfterChildrenLoading
// takes the description from it.
void ParamSelector::UpdateTooltip()
{
    // The slot's text may be cut to the selector's width: its description names the target whole.
    if (!mDescription.has_value())
        return;
    if (mTargetName.empty())
        mTooltip = *mDescription;
    else
        mTooltip = mDescription->empty() ? mTargetName : mTargetName + ": " + *mDescription;
}

// A description once kept is not read again: by then mTooltip may hold the target's name too, and
// a further call would put the name in front a second time.
void ParamSelector::UpdateAfterChildrenLoading()
{
    // The description the element gives, read once its attributes are.
    if (!mDescription.has_value())
        mDescription = mTooltip;
    UpdateTooltip();
    bool self = false;
    bool children = false;
    getInterceptsMouseClicks(self, children);
    mClickable = self;
}

void ParamSelector::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (mAttributes.mArrowColour.getAlpha() == 0)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // The text keeps to the left nine tenths; the arrow, 8 % of the width wide and a sixth of
    // the height high, sits 1 % of the width from the right edge.
    JuceCorvaneLib::TextDrawable& text = GetDrawable().mText;
    const juce::Rectangle<float> area = text.GetArea();
    text.SetArea(area.withWidth(0.9f * float(width)));
    // a is half the arrow's width and b the gap at the right, in whole pixels. For 210 by 24, a is
    // 8 and b is 2, so the triangle runs from x 192 to 208 with its tip at 200, and from y 10 down
    // to 14.
    const int a = int(double(width) * double(0.08f)) / 2;
    const int b = int(double(width) * double(0.02f)) / 2;
    const int top = height / 2 - height / 12;
    const int bottom = top + height / 6;
    // addTriangle appends, so without the clear a resize would leave the old arrow in place.
    mArrowPath.clear();
    mArrowPath.addTriangle(float(width - b - 2 * a), float(top), float(width - b), float(top), float(width - b - a),
                           float(bottom));
}

void ParamSelector::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    bool self = false;
    bool children = false;
    getInterceptsMouseClicks(self, children);
    // The arrow needs a selector that takes clicks, a parameter shown as defined, and a path,
    // which stays empty when the arrow colour is transparent.
    if (self && mParamDefined && !mArrowPath.isEmpty())
    {
        g.setColour(mAttributes.mArrowColour);
        g.fillPath(mArrowPath);
    }
}

// Refills mMenuTargets although it is const, so the ids of a menu built earlier no longer count. A
// tick marks the present target.
juce::PopupMenu ParamSelector::BuildMenu() const
{
    auto* self = const_cast<ParamSelector*>(this);
    self->mMenuTargets.clear();
    int32_t current = kNoMapping;
    mManager.FindTargetAt(mSource, size_t(std::max(mAttributes.mMappingIndex, 0)), current);
    // Per part, its sections in the order their first parameter comes.
    struct Part
    {
        std::vector<std::pair<std::string, juce::PopupMenu>> mSections;
        std::map<std::string, size_t> mPosition;
        size_t mCount = 0;
    };
    std::array<Part, kPartNames.size()> parts;
    for (const ParamMappingMgr::MappingCandidate& candidate : mManager.ListMappingCandidates(mSource))
    {
        // Item ids count every candidate, offered or not.
        self->mMenuTargets.push_back(candidate.mId);
        // Ids start at 1 because juce reports 0 for a menu closed without a choice; the third
        // candidate has id 3 and lies at index 2.
        const int id = int(self->mMenuTargets.size());
        if (candidate.mPart < 0 || size_t(candidate.mPart) >= parts.size())
        {
            CLOG("gui", 4, "Slot id = ", candidate.mPart, ", should never happened");
            continue;
        }
        Part& part = parts[size_t(candidate.mPart)];
        // mPosition finds a group's section while mSections keeps the order of arrival. The size
        // passed in is the index a new section is about to get.
        const auto [it, added] = part.mPosition.try_emplace(candidate.mGroup, part.mSections.size());
        if (added)
            part.mSections.emplace_back(candidate.mGroup, juce::PopupMenu());
        const std::string label = mAttributes.mShowPrefix ? candidate.mPrefix + candidate.mLabel : candidate.mLabel;
        part.mSections[it->second].second.addItem(id, label, true, candidate.mId == current);
        ++part.mCount;
    }
    // The instrument's part always, and the parts the current slot may reach (a part edits only
    // its own); a part without a parameter to offer shows greyed out.
    const uint32_t slot = mManager.GetCurrentSlot();
    juce::PopupMenu menu;
    for (size_t p = 0; p < parts.size(); ++p)
    {
        // On slot 0 all parts are listed; on slot 2, parts 0 and 2 are.
        if (p != 0 && slot != 0 && slot != p)
            continue;
        juce::PopupMenu sections;
        for (auto& [name, submenu] : parts[p].mSections)
            sections.addSubMenu(name, submenu);
        menu.addSubMenu(std::string(kPartNames[p]), sections, parts[p].mCount > 0);
    }
    menu.addSeparator();
    menu.addItem(kResetItem, kNoTargetText, true, GetText() == kNoTargetText);
    const bool partEmpty = (slot == 1 || slot == 2) && parts[slot].mCount == 0;
    if (mManager.GetMacroIndex(mSource) && !partEmpty)
        menu.addItem(kAssignItem, "Assign", true, false);
    return menu;
}

// The two fixed items are tested first because they are no positions in mMenuTargets. The range
// test drops the 0 of a dismissed menu.
void ParamSelector::Choose(int inItemId)
{
    if (inItemId == kResetItem)
    {
        Reset();
        return;
    }
    if (inItemId == kAssignItem)
    {
        StartAssignMode();
        return;
    }
    if (inItemId <= 0 || size_t(inItemId - 1) >= mMenuTargets.size())
        return;
    // A chosen parameter that drives others itself stands for its target, as deep as asked.
    int32_t target = mMenuTargets[size_t(inItemId - 1)];
    // With mIndirection 1, choosing a parameter that drives another maps the source to that other
    // one. A parameter without mapping slots ends the walk early.
    for (int32_t depth = mAttributes.mIndirection; depth > 0 && target != kNoMapping; --depth)
    {
        if (mManager.GetMappingCount(uint32_t(target)) == 0)
            break;
        mManager.FindTargetAt(uint32_t(target), 0, target);
    }
    // One step of the history, with every value the mapping moves.
    mManager.BeginUndoStep("Macro destination");
    mManager.SetMappedParameterModelAndNotify(mSource, target, mAttributes.mMappingIndex);
    mManager.EndUndoStep();
    CLOG("gui", 2, "[param selector] update text to  ", GetText());
}

void ParamSelector::Reset()
{
    CLOG("gui", 2, "[param selector] reset");
    Clear("Macro destination");
}

void ParamSelector::Clear(const std::string& inStepName)
{
    mManager.BeginUndoStep(inStepName);
    mManager.SetMappedParameterModelAndNotify(mSource, kNoMapping, mAttributes.mMappingIndex);
    mManager.EndUndoStep();
}

// Makes the source's macro the edited one, switches assign mode on and then picks the control the
// mode shows. The part and the macro are set before the mode starts. A source that is no macro
// does nothing.
void ParamSelector::StartAssignMode()
{
    const auto macro = mManager.GetMacroIndex(mSource);
    if (!macro)
        return;
    const uint32_t slot = mManager.GetCurrentSlot();
    // A selector that shows nothing on the whole instrument has its slot emptied first ("Empty"
    // names no parameter), and keeps showing nothing.
    if (GetText().empty() && slot == 0)
    {
        mManager.MapByNames(mManager.GetSourceName(mSource), "Empty", mAttributes.mMappingIndex, mAttributes.mIndirection);
        SetText("");
        repaint();
    }
    mManager.SetEditedPart(slot);
    if (MacroContentPanelHooks* panel = mManager.GetPanelHooks())
        panel->OpenEditViewPanel(slot);
    mManager.SelectEditedMacro(*macro);
    mManager.SetAssignMode(true);
    int32_t target = mManager.UpdateCurrentAssignTarget(mSource, true);
    int32_t first = kNoMapping;
    // A stepped destination clears the kept target and leaves nothing to select for a MIDI
    // controller.
    if (mManager.MapsToSteppedParam(mSource))
    {
        mManager.KeepCurrentAssignTarget(kNoMapping);
        target = kNoMapping;
    }
    else if (mManager.HasPlainTarget(mSource) && mManager.FindTargetAt(mSource, 0, first))
    {
        // The macro is what the mode works on; its first destination is the control shown.
        mManager.SetCurrentAssignTarget(first);
        mManager.KeepCurrentAssignTarget(int32_t(mSource));
        target = first;
    }
    if (target != kNoMapping)
        mManager.SelectForMidiControllerAssignment(target);
}

juce::PopupMenu ParamSelector::BuildDeleteMenu() const
{
    int32_t current = kNoMapping;
    mManager.FindTargetAt(mSource, size_t(std::max(mAttributes.mMappingIndex, 0)), current);
    juce::PopupMenu menu;
    menu.addItem(1, "Delete", current != kNoMapping);
    return menu;
}

void ParamSelector::ChooseDelete(int inItemId)
{
    if (inItemId != 1)
        return;
    CLOG("gui", 2, "Right-Click - Delete Mapping ", mAttributes.mMappingIndex + 1);
    Clear("Delete macro destination");
}

// Tries the cases in order: a macro's own selector selects its macro and opens no menu, assign
// mode is ended, and what is left opens the delete menu or the target menu. A disabled selector
// stops once the base class has seen the press.
void ParamSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (!isEnabled())
        return;
    MacroContentPanelHooks* panel = mManager.GetPanelHooks();
    // A macro's own selector makes its macro the edited one, on the macro panel.
    if (mAttributes.mMappingIndex < 0)
        if (const auto macro = mManager.GetMacroIndex(mSource))
        {
            mManager.SetAssignMode(false);
            if (panel != nullptr)
            {
                panel->OpenEditViewPanel(mManager.GetCurrentSlot());
                panel->OpenMacroPanel();
            }
            mManager.SelectEditedMacro(*macro);
            return;
        }
    // A press while assign mode is on ends it; while the mode works on a continuous target
    // that is all the press does.
    if (mManager.IsAssignModeOn())
    {
        const int32_t target = mManager.GetCurrentAssignTarget();
        if (target != kNoMapping && !mManager.IsSteppedParam(target) && !mManager.MapsToSteppedParam(uint32_t(target)))
        {
            mManager.SetAssignMode(false);
            return;
        }
        // Reached with no target or a stepped one: the mode ends and the press goes on towards the
        // menu.
        if (panel != nullptr)
            panel->CloseMacroPanel();
        mManager.SetAssignMode(false);
    }
    if (!mAttributes.mShowPopup)
    {
        CLOG("gui", 2, "[param selector] do not show popup");
        return;
    }
    // The menu answers later, when the selector may be gone; the SafePointer is null then.
    juce::Component::SafePointer<ParamSelector> alive(this);
    if (inEvent.mods.isPopupMenu())
    {
        BuildDeleteMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [alive](int inItemId) {
            if (alive != nullptr)
                alive->ChooseDelete(inItemId);
        });
        return;
    }
    BuildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [alive](int inItemId) {
        if (alive != nullptr)
            alive->Choose(inItemId);
    });
}

} // namespace Corvane::VodizivUdo
