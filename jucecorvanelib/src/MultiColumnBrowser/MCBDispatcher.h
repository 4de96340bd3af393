#pragma once
// MCBDispatcher (element "MCBDispatcher"): several multi-column browsers (its children) sharing
// one place and one set of controls. At most one is active: the one shown, the one its
// navigation slots and keys reach, and the only one whose choices it passes on as its own four
// signals. The active browser is chosen by index ("ChangeActiveBrowserIndex") or by name
// ("ChangeActiveBrowserString", "default-browser"), by a click on a browser, by a browser that
// finds the loaded item, and by its "selected-item" parameter naming an item of a browser;
// "ActiveBrowserChanged" tells the new index.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class MCBDispatcher : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public IMCBBrowser::Listener
{
public:
    static MCBDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MCBDispatcher(const std::string& inName, DeclarativeUI::ParamListDescription inParams, std::string inDefaultBrowser);
    ~MCBDispatcher() override;

    bool keyPressed(const juce::KeyPress& inKey) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void Open() override;
    void OnBrowserSignal(IMCBBrowser* inBrowser, const std::string& inSignal, const std::string& inValue) override;
    void OnBrowserClicked(IMCBBrowser* inBrowser) override;
    void OnBrowserCloseRequested(IMCBBrowser* inBrowser) override;
    void ParameterValueChanged(int32_t inParamId) override;

    void ActivateIndex(size_t inIndex);
    void ActivateName(const std::string& inName);
    // The active browser; none (logged when there are browsers) otherwise.
    IMCBBrowser* GetActiveBrowser() const;
    const std::vector<IMCBBrowser*>& GetBrowsers() const { return mBrowsers; }

private:
    using TextSignal = DeclarativeUI::Signal<void(const std::string&)>;
    std::unique_ptr<TextSignal> mItemNameChangedSignal;
    std::unique_ptr<TextSignal> mParentItemNameChangedSignal;
    std::unique_ptr<TextSignal> mFirstColumnItemNameChangedSignal;
    std::unique_ptr<TextSignal> mItemPathChangedSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mActiveBrowserChangedSignal;
    std::vector<IMCBBrowser*> mBrowsers;
    std::string mDefaultBrowser;
    std::optional<size_t> mActiveBrowserIndex;
};

} // namespace Corvane::JuceCorvaneLib
