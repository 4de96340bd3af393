#pragma once
// The band above a result list: an optional title and subtitle, one label per column, a sort and
// an option button per column (children "<name> Sort Button <n>", "<name> Sel Button <n>", and
// "<name> Header Component <n>" standing for the label, n from 1) and the bars under the labels.
// Derived headers fill the columns and their options; the header tells its listeners which column
// is active, which order the user chose and which option a column's menu picked. Sorting itself is
// the owner's.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/ResultListStyle.h"

#include <set>

namespace Corvane::JuceCorvaneLib
{

class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        // A column's option was chosen, or an inactive column was activated by its label (option 0).
        virtual void OnColumnOptionSelected(uint32_t inColumn, uint32_t inOption, bool inFromUser) = 0;
        virtual void OnSortChanged(uint32_t inColumn, uint32_t inOption, bool inAscending) = 0;
    };

    ResultListHeader(const std::string& inName, const SResultListInfos& inStyle);
    ~ResultListHeader() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    void AddHeaderListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveHeaderListener(IListener* inListener) { mListeners.erase(inListener); }
    // Ignored for an index that is no column.
    void SetActiveColumn(uint32_t inColumn);
    void SetSortOrder(uint32_t inColumn, bool inAscending);
    // The option menu's choice as the user would make it (the menu calls it).
    void ChooseOption(uint32_t inColumn, uint32_t inOption);

    uint32_t GetActiveColumn() const { return mActiveColumn; }
    const std::vector<ResultListColumn>& GetColumns() const { return mColumns; }
    const std::string& GetTitleText() const { return mTitle; }
    const std::string& GetSubtitle() const { return mSubtitle; }
    juce::Colour GetTitleColour() const { return mTitleColour; }
    juce::Colour GetTextActiveColour() const { return mTextActiveColour; }

protected:
    // The caret glyph of the column's order on its sort button.
    void ShowSortGlyph(ResultListColumn& ioColumn);
    void NotifySortChanged(uint32_t inColumn);
    void NotifyOptionSelected(uint32_t inColumn, uint32_t inOption);
    juce::Colour ActiveTextColour() const;

    std::set<IListener*> mListeners;
    bool mLoaded = false;
    std::string mTitle;
    std::string mSubtitle;
    bool mDisplayTitle = true;
    juce::Colour mTitleColour, mHeaderColour, mBarColour, mTextActiveColour, mTextGreyColour;
    std::string mTitleFont, mFont;
    float mTitleFontSize = 0.0f;
    float mFontSize = 0.0f;
    float mScrollbarWidth = 0.0f;
    float mSideMargin = 0.0f;
    float mWidthAtLoad = 0.0f;
    uint32_t mActiveColumn = 0;
    std::vector<ResultListColumn> mColumns;
};

} // namespace Corvane::JuceCorvaneLib
