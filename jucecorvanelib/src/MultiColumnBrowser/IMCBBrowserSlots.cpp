// The browser's named signals and slots, created on their first request.
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"

namespace Corvane::JuceCorvaneLib
{

// Matches the name against four fixed ones. Any other name goes to SmartComponent, whose result is
// returned. The browser's member owns the new signal and RegisterSignal gets only a raw pointer,
// so the member has to live as long as the registration is used.
bool IMCBBrowser::RegisterSignalImpl(const std::string& inName)
{
    std::unique_ptr<TextSignal>* signal = inName == "FirstColumnItemNameChanged" ? &mFirstColumnItemNameChangedSignal
                                          : inName == "ParentItemNameChanged"    ? &mParentItemNameChangedSignal
                                          : inName == "ItemNameChanged"          ? &mItemNameChangedSignal
                                          : inName == "ItemPathChanged"          ? &mItemPathChangedSignal
                                                                                 : nullptr;
    if (signal == nullptr)
        return SmartComponent::RegisterSignalImpl(inName);
    *signal = std::make_unique<TextSignal>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(const std::string&)>, signal->get());
    return true;
}

bool IMCBBrowser::RegisterSlotImpl(const std::string& inName)
{
    using Action = void (*)(IMCBBrowser&);
    // Built once and shared by every browser, which is why the lambdas capture nothing and take
    // the browser as an argument.
    static const std::vector<std::pair<std::string_view, Action>> actions = {
        {"CloseBrowser", [](IMCBBrowser& b) { b.Close(); }},
        {"OpenBrowser", [](IMCBBrowser& b) { b.Open(); }},
        {"Previous", [](IMCBBrowser& b) { b.Previous(); }},
        {"Next", [](IMCBBrowser& b) { b.Next(); }},
        {"NavigateToPrevious", [](IMCBBrowser& b) { b.NavigateToPrevious(); }},
        {"NavigateToNext", [](IMCBBrowser& b) { b.NavigateToNext(); }},
        {"Validate", [](IMCBBrowser& b) { b.Validate(); }},
        {"Back", [](IMCBBrowser& b) { b.Back(); }},
        {"ToggleVisibleBrowser", [](IMCBBrowser& b) { b.ToggleVisibleBrowser(); }},
        {"SelectRandom", [](IMCBBrowser& b) { b.SelectRandomObject(); }},
        {"RefreshData", [](IMCBBrowser& b) { b.RefreshData(); }},
    };
    for (const auto& [name, action] : actions)
        if (name == inName)
        {
            // The slot keeps its own copy of the function pointer, and binds this browser, so it
            // must not be called after the browser is destroyed.
            RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this, action = action] { action(*this); });
            return true;
        }
    if (inName == "SetItemsBGActiveColor")
    {
        RegisterSlot<void(const std::string&)>(inName, DeclarativeUI::e_void_string,
                                                [this](const std::string& inText) { SetItemsBGActiveColor(inText); });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

// Templates are changed as well as live columns, because an item takes its active background from
// its template both when it is dressed and when it becomes selected. Changing only the visible
// rows would lose the colour at their next selection.
void IMCBBrowser::SetItemsBGActiveColor(const std::string& inText)
{
    if (mListTemplate != nullptr)
        mListTemplate->SetItemsBGActiveColor(inText);
    // The item template takes a parsed colour, while the lists receive the raw text.
    if (mItemTemplate != nullptr)
        mItemTemplate->SetBackgroundColourActive(AColour::ParseSlotColour(inText));
    for (MCBBrowserListContainer* list : mLists)
        if (list != nullptr)
        {
            list->SetItemsBGActiveColor(inText);
            list->repaint();
        }
}

} // namespace Corvane::JuceCorvaneLib
