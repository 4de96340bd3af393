// The dispatcher of several multi-column browsers: which one is active, what reaches it and what
// it tells.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

// Builds a dispatcher from its XML node and then routes calls between the outside and one of its
// child browsers. UpdateAfterChildrenLoading gathers the browsers, whose order gives them their
// indexes. Every change of the active one goes through ActivateIndex, which sets
// mActiveBrowserIndex, the state that slots, keys and browser signals are checked against. The
// index is empty until the first activation and may lie outside the list, so it is range-checked
// before use.
MCBDispatcher* MCBDispatcher::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    auto params = ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, {"selected-item"});
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    std::string defaultBrowser = XMLUtils::GetStringAttribute("default-browser", inNode, style, {});
    if (!defaultBrowser.empty())
        defaultBrowser = ioShared.ApplyConstants(defaultBrowser);
    return new MCBDispatcher(inName, std::move(params), std::move(defaultBrowser));
}

MCBDispatcher::MCBDispatcher(const std::string& inName, DeclarativeUI::ParamListDescription inParams,
                             std::string inDefaultBrowser)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inParams), 1),
      mDefaultBrowser(std::move(inDefaultBrowser))
{
}

MCBDispatcher::~MCBDispatcher()
{
    // The browsers point back at this object and are owned as its children, so they outlive this
    // destructor body. Without the reset they could call a listener that is already half
    // destroyed.
    for (IMCBBrowser* browser : mBrowsers)
        browser->mListener = nullptr;
}

// Signals are made only when asked for by name. A null member therefore means that nobody
// registered it, and the places that emit test for that.
bool MCBDispatcher::RegisterSignalImpl(const std::string& inName)
{
    // Points at the member itself, so the object made below is stored there; RegisterSignal gets
    // just a plain pointer to it.
    std::unique_ptr<TextSignal>* signal = inName == "ItemNameChanged"              ? &mItemNameChangedSignal
                                          : inName == "ParentItemNameChanged"      ? &mParentItemNameChangedSignal
                                          : inName == "FirstColumnItemNameChanged" ? &mFirstColumnItemNameChangedSignal
                                          : inName == "ItemPathChanged"            ? &mItemPathChangedSignal
                                                                                   : nullptr;
    if (signal != nullptr)
    {
        *signal = std::make_unique<TextSignal>();
        RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(const std::string&)>, signal->get());
        return true;
    }
    if (inName == "ActiveBrowserChanged")
    {
        mActiveBrowserChangedSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(int)>, mActiveBrowserChangedSignal.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(inName);
}

bool MCBDispatcher::RegisterSlotImpl(const std::string& inName)
{
    using Action = void (*)(IMCBBrowser&);
    // Lambdas without captures turn into plain function pointers, so one static table serves all
    // dispatchers.
    static const std::vector<std::pair<std::string_view, Action>> forwarded = {
        {"Next", [](IMCBBrowser& b) { b.Next(); }},
        {"Back", [](IMCBBrowser& b) { b.Back(); }},
        {"Previous", [](IMCBBrowser& b) { b.Previous(); }},
        {"Validate", [](IMCBBrowser& b) { b.Validate(); }},
        {"OpenBrowser", [](IMCBBrowser& b) { b.Open(); }},
        {"CloseBrowser", [](IMCBBrowser& b) { b.Close(); }},
        {"SelectRandom", [](IMCBBrowser& b) { b.SelectRandomObject(); }},
        {"NavigateToNext", [](IMCBBrowser& b) { b.NavigateToNext(); }},
        {"NavigateToPrevious", [](IMCBBrowser& b) { b.NavigateToPrevious(); }},
        {"ToggleVisibleBrowser", [](IMCBBrowser& b) { b.ToggleVisibleBrowser(); }},
    };
    // The action is copied into the slot by an init capture, since C++17 does not let a lambda
    // capture a structured binding by its name.
    for (const auto& [name, action] : forwarded)
        if (name == inName)
        {
            // The browser active when the slot runs.
            RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this, action = action] {
                if (IMCBBrowser* browser = GetActiveBrowser())
                    action(*browser);
            });
            return true;
        }
    // A negative number becomes a huge size_t: -1 matches no browser, so ActivateIndex hides them
    // all and none is active afterwards.
    if (inName == "ChangeActiveBrowserIndex")
        RegisterSlot<void(int)>(inName, DeclarativeUI::e_void_int, [this](int inIndex) { ActivateIndex(size_t(inIndex)); });
    else if (inName == "ChangeActiveBrowserString")
        RegisterSlot<void(const std::string&)>(inName, DeclarativeUI::e_void_string,
                                                [this](const std::string& inName) { ActivateName(inName); });
    else
        return SmartComponent::RegisterSlotImpl(inName);
    return true;
}

void MCBDispatcher::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Children of other types are passed over, so an index counts browsers, not children.
    for (const NamedChild& child : GetNamedChildren())
        if (auto* browser = dynamic_cast<IMCBBrowser*>(child.child.get()))
            mBrowsers.push_back(browser);
    // Runs before the listeners are set, so what the default browser tells while it opens does not
    // come back here. A name that fits no title leaves no browser active.
    if (!mDefaultBrowser.empty())
        ActivateName(mDefaultBrowser);
    for (IMCBBrowser* browser : mBrowsers)
        browser->mListener = this;
}

void MCBDispatcher::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // In JUCE this is true only when the component and all its parents are visible, so a layout
    // made while hidden closes nothing.
    if (isShowing())
        SmartComponent::Close();
}

void MCBDispatcher::ActivateIndex(size_t inIndex)
{
    // Choosing the active browser again neither reopens it nor emits a signal. An empty optional
    // equals no index, so the first activation always passes.
    if (mActiveBrowserIndex == inIndex)
        return;
    // Set before Open, so that signals the browser sends while opening already pass the test in
    // OnBrowserSignal.
    mActiveBrowserIndex = inIndex;
    for (size_t j = 0; j < mBrowsers.size(); ++j)
    {
        // The others are just hidden here, whereas Open closes them.
        if (j == inIndex)
            mBrowsers[j]->Open();
        else
            mBrowsers[j]->setVisible(false);
    }
    // Emitted last, when the browsers have already been switched, so a receiver that asks for the
    // active browser gets the new one.
    if (mActiveBrowserChangedSignal)
        (*mActiveBrowserChangedSignal)(int(inIndex));
}

void MCBDispatcher::ActivateName(const std::string& inName)
{
    // Titles are compared exactly. The loop does not stop at a match, so of two browsers with the
    // same title the later one ends up active.
    for (size_t i = 0; i < mBrowsers.size(); ++i)
        if (mBrowsers[i]->GetTitle() == inName && mActiveBrowserIndex != i)
            ActivateIndex(i);
}

IMCBBrowser* MCBDispatcher::GetActiveBrowser() const
{
    if (mActiveBrowserIndex && *mActiveBrowserIndex < mBrowsers.size())
        return mBrowsers[*mActiveBrowserIndex];
    // An empty dispatcher returns null silently; the error is for browsers that are there with
    // none chosen.
    if (!mBrowsers.empty())
        CLOG("gui", CLog::kError, GetTitle(), " has no active browser.");
    return nullptr;
}

void MCBDispatcher::Open()
{
    setVisible(true);
    // The same range check as in GetActiveBrowser but without its error line, so opening with no
    // active browser logs nothing and closes them all.
    IMCBBrowser* active = mActiveBrowserIndex && *mActiveBrowserIndex < mBrowsers.size() ? mBrowsers[*mActiveBrowserIndex]
                                                                                         : nullptr;
    for (IMCBBrowser* browser : mBrowsers)
    {
        if (browser == active)
            browser->Open();
        else
            browser->Close();
    }
}

bool MCBDispatcher::keyPressed(const juce::KeyPress& inKey)
{
    IMCBBrowser* browser = GetActiveBrowser();
    // Returning false lets JUCE offer the key to the parent component.
    return browser != nullptr && browser->keyPressed(inKey);
}

void MCBDispatcher::OnBrowserSignal(IMCBBrowser* inBrowser, const std::string& inSignal, const std::string& inValue)
{
    // Browsers in the background may still change their selection; only the active one is passed
    // on.
    if (inBrowser == nullptr || inBrowser != GetActiveBrowser())
        return;
    TextSignal* signal = inSignal == "ItemNameChanged"              ? mItemNameChangedSignal.get()
                         : inSignal == "ItemPathChanged"            ? mItemPathChangedSignal.get()
                         : inSignal == "FirstColumnItemNameChanged" ? mFirstColumnItemNameChangedSignal.get()
                         : inSignal == "ParentItemNameChanged"      ? mParentItemNameChangedSignal.get()
                                                                    : nullptr;
    // Tells two kinds of null apart: a known signal that nobody registered is dropped silently, an
    // unknown name is logged.
    const bool known = inSignal == "ItemNameChanged" || inSignal == "ItemPathChanged" ||
                       inSignal == "FirstColumnItemNameChanged" || inSignal == "ParentItemNameChanged";
    if (!known)
    {
        CLOG("gui", CLog::kError, "Signal not found for browser ", GetTitle(), " : ", inSignal);
        return;
    }
    if (signal != nullptr)
        (*signal)(inValue);
}

void MCBDispatcher::OnBrowserClicked(IMCBBrowser* inBrowser)
{
    if (inBrowser != nullptr && inBrowser != GetActiveBrowser())
        ActivateName(inBrowser->GetTitle());
}

void MCBDispatcher::OnBrowserCloseRequested(IMCBBrowser* inBrowser)
{
    // A request from a hidden or inactive browser must not close the place the others share.
    if (inBrowser != nullptr && inBrowser == GetActiveBrowser() && inBrowser->isVisible())
        SmartComponent::Close();
}

void MCBDispatcher::ParameterValueChanged(int32_t inParamId)
{
    // An id of -1 stands for no parameter and must not match an unbound mParamIds[0].
    if (inParamId == -1 || inParamId != mParamIds[0] || mBrowsers.empty())
        return;
    DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return;
    // The text comes as raw bytes with a size when the controller has a data block, and as its
    // value text otherwise.
    const DeclarativeUI::DataBlock data = controller->GetData();
    std::string text = data.mData == nullptr ? controller->GetValueText()
                                             : std::string(reinterpret_cast<const char*>(data.mData), data.mSize);
    // Cuts the text at the first zero byte, as a block may be longer than its text: "Kick"
    // followed by two zero bytes has size 6 and would match no item.
    text = text.c_str();
    if (text.empty())
        return;
    // The first browser that has the item wins, and one without a tree is skipped. If none has it,
    // the active browser stays.
    for (size_t i = 0; i < mBrowsers.size(); ++i)
        if (mBrowsers[i]->GetRootNode() != nullptr && mBrowsers[i]->HasItem(text))
        {
            ActivateIndex(i);
            return;
        }
}

} // namespace Corvane::JuceCorvaneLib
