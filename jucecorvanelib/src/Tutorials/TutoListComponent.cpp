/*
 * Builds and stacks the clickable list of tutorials, and turns clicks on it and on the step box's
 * buttons into calls on the tutorial action. InitAfterAllGUILoaded has to run first: it binds the
 * action, and without it SetCategory, LayoutList and the click handler return at once. SetCategory
 * then fills mGroups, which owns the headers and entries, and LayoutList positions them and sets
 * the list's height. SetCategory places nothing itself, so a layout has to follow it. The step
 * box's buttons are only borrowed, so their pointers are cleared when they are destroyed.
 */
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Tutorials::TextKind;
using Tutorials::TextStyle;

constexpr const char* kRoutingHelp = "Routing Help";
constexpr const char* kUnknownHost = "Unknown Host";

// Places the line at y across the list and answers its height.
int PlaceLine(DeclarativeUI::SmartComponent& ioLine, const TextStyle& inStyle, float inScale, int inWidth, int inY)
{
    // The text is measured at its unscaled font size, so the width is divided by the scale first
    // and the height multiplied by it afterwards. With a width of 300 and a scale of 1.5 the text
    // wraps at 200, and a measured height of 20.5 gives 30 pixels, as the cast drops the fraction.
    const float lineWidth = float(inWidth) / inScale;
    const int height = int(Tutorials::WrappedTextHeight(ioLine.GetText(), inStyle.font.withHeight(inStyle.fontSize),
                                                        lineWidth, juce::Justification::left) *
                           inScale);
    ioLine.setBounds(int(inStyle.textX * inScale), inY, inWidth, height);
    Tutorials::ApplyTextStyle(ioLine.GetDrawable(), inStyle, inScale, juce::Justification::left, true);
    return height;
}

// Throws inMessage when the box has no such child, so callers can use the result without a null
// check.
DeclarativeUI::SmartComponent* RequiredChild(const DeclarativeUI::SmartComponent& inBox, const std::string& inName,
                                             const std::string& inMessage)
{
    DeclarativeUI::SmartComponent* child = inBox.FindChild(inName, true);
    if (child == nullptr)
        throw CException(inMessage, __FILE__, __LINE__);
    return child;
}
} // namespace

TutoListComponent* TutoListComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    // The unique_ptr frees the list if reading the styles throws; on success release() hands it to
    // the caller.
    auto list = std::make_unique<TutoListComponent>(inName);
    list->mStyles = Tutorials::ReadTextStyles(*inNode, ioShared, true);
    return list.release();
}

TutoListComponent::TutoListComponent(const std::string& inName) : SmartComponent(inName), ISmartComponentListener(inName)
{
}

TutoListComponent::~TutoListComponent()
{
    // A button destroyed before the list is already null here through onSmartComponentDestroyed,
    // so only live ones are touched.
    for (SmartComponent* button : {mCloseButton, mNextButton, mPrevButton})
        if (button != nullptr)
            button->RemoveListener(this);
    for (Group& group : mGroups)
        ClearEntries(group);
}

void TutoListComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    const auto found = ioShared.mSlotTargets.find("Tutorial");
    // A target of another type casts to null and ends like a missing one: a warning, and a list
    // that stays empty.
    mAction = found == ioShared.mSlotTargets.end() ? nullptr : dynamic_cast<TutorialAction*>(found->second);
    if (mAction == nullptr)
    {
        CLOG("gui", CLog::kWarning, "Tutorial not found");
        return;
    }
    const auto box = ioShared.mSharedComponents.find("tuto_TextBox");
    if (box == ioShared.mSharedComponents.end() || box->second == nullptr)
        throw CException("tuto_TextBox in gui-tuto.xml not found .", __FILE__, __LINE__);
    mStepBox = box->second;
    mStepCounter = RequiredChild(*mStepBox, "tuto_TextBox_Steps", "tuto_TextBox_Steps in gui-tuto.xml not found .");
    mCloseButton = RequiredChild(*mStepBox, "tuto_TextBox_Close", "mTuto_TextBox_Close in gui-tuto.xml not found .");
    mCloseButton->AddListener(this);
    mNextButton = RequiredChild(*mStepBox, "tuto_TextBox_Next", "mTuto_TextBox_Next in gui-tuto.xml not found .");
    mNextButton->AddListener(this);
    mPrevButton = RequiredChild(*mStepBox, "tuto_TextBox_Prev", "mTuto_TextBox_Prev in gui-tuto.xml not found .");
    mPrevButton->AddListener(this);
    // The label as loaded is kept, so GetNextText can still give it after the button's text has
    // changed.
    mNextText = mNextButton->GetText();
}

void TutoListComponent::SetCategory(const std::string& inCategory, const std::vector<std::string>& inTutorialNames)
{
    if (mAction == nullptr)
        return;
    // The header's component name is the category's key, so it is set even when the headers are
    // not shown.
    auto group = std::find_if(mGroups.begin(), mGroups.end(),
                              [&](const Group& g) { return g.mHeader->getName().toStdString() == inCategory; });
    if (group == mGroups.end())
    {
        mGroups.push_back({std::make_unique<SmartComponent>(inCategory), {}});
        // push_back can move the vector's storage, which invalidates iterators, so the new group
        // is looked up again.
        group = mGroups.end() - 1;
    }
    else
        ClearEntries(*group);
    if (mAction->HasCategories())
    {
        group->mHeader->SetText(inCategory);
        group->mHeader->setVisible(true);
        addAndMakeVisible(group->mHeader.get());
    }
    if (inCategory != kRoutingHelp)
    {
        for (const std::string& name : inTutorialNames)
            AddEntry(*group, name);
        return;
    }
    const auto has = [&](const std::string& inName) {
        return std::find(inTutorialNames.begin(), inTutorialNames.end(), inName) != inTutorialNames.end();
    };
    const std::string& host = mAction->GetHostTutorialName();
    // The host's own tutorial wins over the fallback. With neither listed the group is erased; its
    // entries are empty by then, being new or just cleared, so no listener has to be removed.
    if (!host.empty() && has(host))
        AddEntry(*group, host);
    else if (has(kUnknownHost))
        AddEntry(*group, kUnknownHost);
    else
        mGroups.erase(group);
}

void TutoListComponent::AddEntry(Group& ioGroup, const std::string& inName)
{
    auto entry = std::make_unique<Button>(inName, false);
    // Only the shown text is the title. The component's name stays the full tutorial name, which
    // the click handler passes on and FindEntry compares.
    entry->SetText(TutorialAction::TitleFromName(inName));
    entry->AddListener(this);
    entry->setVisible(true);
    const juce::Colour fill = GetDrawable().mBackground.GetColour();
    entry->SetBackgroundColourInactive(fill);
    entry->SetBackgroundColourActive(fill);
    entry->SetAlphaHitTest(false);
    addAndMakeVisible(entry.get());
    ioGroup.mEntries.push_back(std::move(entry));
}

void TutoListComponent::ClearEntries(Group& ioGroup)
{
    // Unregisters before the entries are destroyed by clear(), which must stay the second step.
    for (auto& entry : ioGroup.mEntries)
        entry->RemoveListener(this);
    ioGroup.mEntries.clear();
}

void TutoListComponent::LayoutList()
{
    if (mAction == nullptr)
        return;
    const float scale = GetScale();
    const int width = getWidth();
    const TextStyle& titleStyle = mStyles[size_t(TextKind::MainTitle)];
    const TextStyle& header = mStyles[size_t(TextKind::Header)];
    const TextStyle& body = mStyles[size_t(TextKind::Body)];
    // The title is made anew on each layout; the assignment destroys the previous one, and a JUCE
    // component leaves its parent when destroyed.
    mTitle = std::make_unique<SmartComponent>(mAction->GetListTitle());
    mTitle->SetText(mAction->GetListTitle());
    addAndMakeVisible(mTitle.get());
    int y = PlaceLine(*mTitle, titleStyle, scale, width, 0);
    // PlaceLine's heights are already scaled, but the gaps in the styles are not. A title 30
    // pixels high with a textY of 10 at scale 1.5 puts the next line at 45.
    y += int(titleStyle.textY * scale);
    for (Group& group : mGroups)
    {
        if (mAction->HasCategories())
            y += PlaceLine(*group.mHeader, header, scale, width, y) + int(header.textY * scale);
        for (auto& entry : group.mEntries)
        {
            entry->SetTextColourInactive(body.colour);
            // The cast picks JUCE's 0 to 255 overload of withAlpha rather than the float one; 0xcc
            // is 204, or 80 percent opacity.
            entry->SetTextColourActive(body.colour.withAlpha(uint8_t(0xcc)));
            y += PlaceLine(*entry, body, scale, width, y) + int(body.textY * scale);
        }
        // Each group ends with twice the header gap, also when the headers are not shown: a textY
        // of 4 at scale 1.5 adds 12.
        y += int(header.textY * 2.0f * scale);
    }
    setBounds(getX(), getY(), getWidth(), std::max(y, 1));
}

void TutoListComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mAction == nullptr)
        return;
    // A click is handled inside the toolkit's mouse dispatch: what goes wrong (a missing popup, no
    // preset browser yet) is logged here, never thrown into the host's event loop.
    try
    {
        for (const Group& group : mGroups)
            for (const auto& entry : group.mEntries)
                if (entry.get() == inComponent)
                {
                    // Returning straight after the call ends the walk over mGroups, so the loops
                    // do not touch the entries again once the action has run.
                    mAction->ShouldOverrideCurrentPresetAndLoadTuto(inComponent->getName().toStdString());
                    return;
                }
        if (inComponent == mCloseButton)
            mAction->CloseTuto();
        else if (inComponent == mNextButton)
            mAction->GotoStep(1);
        else if (inComponent == mPrevButton)
            mAction->GotoStep(0);
    }
    catch (const std::exception& e)
    {
        CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [onSmartComponentClicked] Tutorials - ", e.what());
    }
}

void TutoListComponent::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // Walks the addresses of the members, not their values, so that the matching member itself
    // becomes null.
    for (SmartComponent** member : {&mCloseButton, &mNextButton, &mPrevButton})
        if (*member == inComponent)
            *member = nullptr;
}

Button* TutoListComponent::FindEntry(const std::string& inTutorialName) const
{
    // A tutorial listed under two categories yields the entry of the earlier group.
    for (const Group& group : mGroups)
        for (const auto& entry : group.mEntries)
            if (entry->getName().toStdString() == inTutorialName)
                return entry.get();
    return nullptr;
}

std::vector<std::string> TutoListComponent::GetCategories() const
{
    std::vector<std::string> categories;
    for (const Group& group : mGroups)
        categories.push_back(group.mHeader->getName().toStdString());
    return categories;
}

} // namespace Corvane::JuceCorvaneLib
