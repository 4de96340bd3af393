#pragma once
// The lists of the first sample browser ("samplebrowser"): SampleBankList (element
// "samplebanklist": the factory banks, after an optional "additional-element-name" row, and/or
// the user banks with the default bank first, created when missing) and SampleList (element
// "samplelist": the files of one bank matching "wildcard", an optional root row for the default
// sample first). Rows carry a factory logo on factory banks and a remove button on user content;
// a list's selection is found by the displayed name (without extensions in the sample list); the
// arrow keys wrap round; return or a double click in the sample list validates the choice. They
// report to the same owners as the newer lists. A click on a bank row emits
// "IsAdditionalElementClick" (int): 1 for the additional row, else 0.
// Threads: the message thread.

#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

namespace Corvane::JuceCorvaneLib
{

// A row of the first browser's lists: the newer row without its glyphs, with the factory logo
// when asked; hovering it takes the keyboard focus.
class SampleBrowserItem : public NewSampleBrowserItem
{
public:
    SampleBrowserItem(const std::string& inName, bool inIsFactory, bool inShowLogo, const SampleItemStyle& inStyle,
                      bool inIsRootItem, bool inSoundDesignMode);
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void focusLost(FocusChangeType inCause) override;

private:
    bool mHadKeyboardFocusWish = false;
};

class SampleBankList : public NewSampleBankList
{
public:
    static SampleBankList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using NewSampleBankList::NewSampleBankList;

    bool RegisterSignalImpl(const std::string& inName) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void SelectByName(const std::string& inName, bool inCue) override;
    int LayoutItems() override;
    void Populate(bool inIsFactory, bool inWithDefaultItem) override;
    void SelectItem(NewSampleBrowserItem* inItem, bool inConfirm) override;
    std::string GetDeleteMessage(const std::string& inName) override;

    bool mShowFactoryBanks = true;
    bool mShowUserBanks = true;
    std::string mAdditionalElementName;

private:
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mIsAdditionalElementClick;
};

class SampleList : public NewSampleList
{
public:
    static SampleList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    using NewSampleList::NewSampleList;

    bool keyPressed(const juce::KeyPress& inKey) override;
    void PaintContent(juce::Graphics& g) override;
    void SelectByName(const std::string& inName, bool inCue) override;
    int64_t GetSelectedIndex(bool) const override { return mSelectedIndex; }
    void SetSelectedIndex(int64_t inIndex, bool) override { mSelectedIndex = inIndex; }
    void Populate(bool inIsFactory, bool inWithDefaultItem) override;
    void SelectItem(NewSampleBrowserItem* inItem, bool inConfirm) override;
    std::string GetDeleteMessage(const std::string& inName) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
};

} // namespace Corvane::JuceCorvaneLib
