#pragma once
// NewSampleList (element "newsamplelist"): the sample files of one folder (one bank), those whose
// extension is one of "wildcard" ("*.wav" by default; ";" separates several), sorted byte-wise,
// optionally headed by a row for the default sample. A click or an arrow key chooses the row in
// a plain list and only cues it (a preview, marked by the border) in a cue list ("use-cue-item"),
// where a double click chooses; return chooses the selected row, left goes back to the bank list.
// Its owner (the browser) loads, cues and deletes; "sample-type" names the files in the removal
// question; "highlight-last-line" draws the line under a selected last row in the selected text
// colour; "close-on-item-double-click" reports double clicks in a plain list.
// Threads: the message thread.

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

namespace Corvane::JuceCorvaneLib
{

class NewSampleList : public NewSampleBrowserList
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnFocusBankList() = 0;
        virtual void OnSampleSelected(const std::string& inName, bool inIsDefault, uint64_t inDepth) = 0;
        virtual void OnCueSampleSelected(const std::string& inName, uint64_t inDepth) = 0;
        virtual void OnSampleRemoved(const std::string& inName) = 0;
        virtual void OnSampleDoubleClicked(const std::string& inName) = 0;
    };

    static NewSampleList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    NewSampleList(const std::string& inName, SShared& ioShared);

    bool keyPressed(const juce::KeyPress& inKey) override;
    void PaintContent(juce::Graphics& g) override;
    void SelectByName(const std::string& inName, bool inCue) override;
    int64_t GetSelectedIndex(bool inSelected) const override { return inSelected ? mSelectedIndex : mCueIndex; }
    void SetSelectedIndex(int64_t inIndex, bool inSelected) override { (inSelected ? mSelectedIndex : mCueIndex) = inIndex; }
    int LayoutItems() override;
    void Populate(bool inIsFactory, bool inWithDefaultItem) override;
    void DeleteItem(const std::string& inName) override;
    void SelectItem(NewSampleBrowserItem* inItem, bool inConfirm) override;
    std::string GetDeleteMessage(const std::string& inName) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    const std::string& GetCueName() const { return mCueName; }

    Owner* mOwner = nullptr;
    std::string mDefaultSampleName;
    bool mUseCueItem = false;
    bool mHighlightLastLine = true;
    bool mUserMode = false;
    bool mCloseOnItemDoubleClick = false;

protected:
    // The full paths of the folder's sample files (extension accepted, links followed), in byte order.
    std::vector<std::string> ListSampleFiles() const;
    // The element's own attributes and the shared ones (both the plain list's and the explorer's).
    static void ReadListAttributes(NewSampleList& ioList, const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    std::vector<std::string> mExtensions;
    std::string mCueName;
    int64_t mCueIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib
