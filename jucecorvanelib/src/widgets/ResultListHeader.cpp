#include "jucecorvanelib/src/widgets/ResultListHeader.h"

#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kCaretUp = "\xEF\x83\x98";     // U+F0D8
const char* const kCaretDown = "\xEF\x83\x97";   // U+F0D7
} // namespace

ResultListHeader::ResultListHeader(const std::string& inName, const SResultListInfos& inStyle)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mDisplayTitle(inStyle.mDisplayTitle),
      mTitleColour(inStyle.mTitleColour), mHeaderColour(inStyle.mHeaderColour), mBarColour(inStyle.mBarColour),
      mTextActiveColour(inStyle.mTextActiveColour), mTextGreyColour(inStyle.mTextGreyColour),
      mTitleFont(inStyle.mTitleFont), mFont(inStyle.mFont), mTitleFontSize(inStyle.mTitleFontSize),
      mFontSize(inStyle.mFontSize), mScrollbarWidth(inStyle.mScrollbarWidth), mSideMargin(inStyle.mSideMargin)
{
    RegisterSlot<void(const std::string&)>("SetTitleColor", DeclarativeUI::e_void_string, [this](const std::string& inText) {
        mTitleColour = ParseColourSlotText(inText);
        repaint();
    });
    RegisterSlot<void(const std::string&)>("SetTextActiveColor", DeclarativeUI::e_void_string,
                                           [this](const std::string& inText) {
                                               mTextActiveColour = ParseColourSlotText(inText);
                                               repaint();
                                           });
}

ResultListHeader::~ResultListHeader()
{
    for (ResultListColumn& column : mColumns)
        for (DeclarativeUI::SmartComponent* child :
             {static_cast<DeclarativeUI::SmartComponent*>(column.mSortButton),
              static_cast<DeclarativeUI::SmartComponent*>(column.mOptionButton), column.mHeaderComponent})
            if (child != nullptr)
                child->RemoveListener(this);
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    // From now on the font sizes are fractions of the width, so that the texts follow the size.
    const float width = float(std::max(1, getWidth()));
    mTitleFontSize /= width;
    mFontSize /= width;
    const std::string name = GetTitle();
    for (size_t index = 0; index < mColumns.size(); ++index)
    {
        ResultListColumn& column = mColumns[index];
        const std::string number = std::to_string(index + 1);
        column.mSortButton = dynamic_cast<Button*>(FindChild(name + " Sort Button " + number, true));
        column.mOptionButton = dynamic_cast<Button*>(FindChild(name + " Sel Button " + number, true));
        column.mHeaderComponent = FindChild(name + " Header Component " + number, true);
        for (DeclarativeUI::SmartComponent* child :
             {static_cast<DeclarativeUI::SmartComponent*>(column.mSortButton),
              static_cast<DeclarativeUI::SmartComponent*>(column.mOptionButton), column.mHeaderComponent})
            if (child != nullptr)
                child->AddListener(this);
    }
    SetActiveColumn(0);
    mLoaded = true;
}

void ResultListHeader::InitAfterAllGUILoaded(SShared&)
{
    mWidthAtLoad = float(getWidth());
}

juce::Colour ResultListHeader::ActiveTextColour() const
{
    return GetDrawable().mText.GetColour();
}

void ResultListHeader::SetActiveColumn(uint32_t inColumn)
{
    if (inColumn >= mColumns.size())
        return;
    mActiveColumn = inColumn;
    for (uint32_t index = 0; index < mColumns.size(); ++index)
    {
        ResultListColumn& column = mColumns[index];
        const juce::Colour colour = index == inColumn ? ActiveTextColour() : mTextGreyColour;
        if (column.mSortButton != nullptr)
        {
            column.mSortButton->SetTextColourActive(colour);
            column.mSortButton->SetTextColourInactive(colour);
            if (column.mHeaderComponent != nullptr)
                column.mSortButton->setVisible(index == inColumn);
            column.mSortButton->repaint();
        }
        if (column.mHeaderComponent != nullptr)
        {
            column.mHeaderComponent->GetDrawable().mText.SetColour(colour);
            column.mHeaderComponent->repaint();
        }
    }
    repaint();
}

void ResultListHeader::ShowSortGlyph(ResultListColumn& ioColumn)
{
    if (ioColumn.mSortButton == nullptr)
        return;
    ioColumn.mSortButton->SetText(ioColumn.mAscending ? kCaretUp : kCaretDown);
    ioColumn.mSortButton->UpdateFontHeight();
}

void ResultListHeader::NotifySortChanged(uint32_t inColumn)
{
    const ResultListColumn& column = mColumns[inColumn];
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnSortChanged(inColumn, column.mOptionIndex, column.mAscending);
}

void ResultListHeader::NotifyOptionSelected(uint32_t inColumn, uint32_t inOption)
{
    for (IListener* listener : std::set<IListener*>(mListeners))
        listener->OnColumnOptionSelected(inColumn, inOption, true);
}

void ResultListHeader::SetSortOrder(uint32_t inColumn, bool inAscending)
{
    if (inColumn >= mColumns.size())
        return;
    mColumns[inColumn].mAscending = inAscending;
    ShowSortGlyph(mColumns[inColumn]);
    SetActiveColumn(inColumn);
    NotifySortChanged(inColumn);
}

void ResultListHeader::ChooseOption(uint32_t inColumn, uint32_t inOption)
{
    if (inColumn >= mColumns.size())
        return;
    ResultListColumn& column = mColumns[inColumn];
    if (inOption < column.mOptions.size())
    {
        column.mOptionIndex = inOption;
        column.mOptionText = column.mOptions[inOption];
    }
    else
        column.mOptionIndex = 0;
    NotifyOptionSelected(inColumn, inOption);
    if (inColumn != mActiveColumn)
    {
        SetActiveColumn(inColumn);
        NotifySortChanged(inColumn);
    }
    repaint();
}

void ResultListHeader::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    for (uint32_t index = 0; index < mColumns.size(); ++index)
    {
        ResultListColumn& column = mColumns[index];
        if (inComponent == column.mSortButton)
        {
            if (index == mActiveColumn)
                column.mAscending = !column.mAscending;
            ShowSortGlyph(column);
            NotifySortChanged(index);
            SetActiveColumn(index);
            return;
        }
        if (inComponent == column.mOptionButton)
        {
            if (column.mOptions.size() < 2)
                return;
            juce::PopupMenu menu;
            for (size_t option = 0; option < column.mOptions.size(); ++option)
                menu.addItem(int(option) + 1, column.mOptions[option], true, option == column.mOptionIndex);
            // The choice comes back on the message thread; a dismissed menu changes nothing.
            juce::Component::SafePointer<ResultListHeader> self(this);
            menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(column.mOptionButton),
                               [self, index](int inResult) {
                                   if (self != nullptr && inResult > 0)
                                       self->ChooseOption(index, uint32_t(inResult - 1));
                               });
            return;
        }
        if (inComponent != nullptr && inComponent == column.mHeaderComponent)
        {
            if (index == mActiveColumn)
            {
                column.mAscending = !column.mAscending;
                ShowSortGlyph(column);
            }
            else
            {
                SetActiveColumn(index);
                NotifyOptionSelected(index, 0);
            }
            NotifySortChanged(index);
            repaint();
            return;
        }
    }
}

void ResultListHeader::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    for (const ResultListColumn& column : mColumns)
        if (inComponent != nullptr && inComponent == column.mHeaderComponent)
        {
            inComponent->GetDrawable().mText.SetColour(ActiveTextColour());
            inComponent->repaint();
        }
}

void ResultListHeader::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    for (uint32_t index = 0; index < mColumns.size(); ++index)
        if (inComponent != nullptr && inComponent == mColumns[index].mHeaderComponent)
        {
            inComponent->GetDrawable().mText.SetColour(index == mActiveColumn ? ActiveTextColour() : mTextGreyColour);
            inComponent->repaint();
        }
}

void ResultListHeader::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    for (ResultListColumn& column : mColumns)
        for (Button* button : {column.mSortButton, column.mOptionButton})
            if (button != nullptr)
                button->UpdateLayout();
    LayOutColumns(mColumns, getWidth(), mSideMargin);
}

void ResultListHeader::PaintContent(juce::Graphics& g)
{
    if (!mLoaded)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int margin = int(float(width) * mSideMargin);
    const int innerWidth = width - 2 * margin;
    const int titleHeight = mTitle.empty() ? 0 : height / 4;
    const int labelTop = 2 * titleHeight;
    const juce::Colour background = GetDrawable().mBackground.GetColour();
    g.fillAll(background);

    if (mDisplayTitle)
    {
        if (!mTitle.empty())
        {
            g.setFont(ListFont(mTitleFont, mTitleFontSize * float(width)));
            g.setColour(mTitleColour);
            g.drawText(mTitle, margin, titleHeight, innerWidth, titleHeight, juce::Justification::centredLeft, false);
        }
        if (!mSubtitle.empty())
        {
            const int x0 = int(0.25f * float(innerWidth));
            g.setFont(ListFont(mFont, mTitleFontSize * float(width)));
            g.setColour(mTextActiveColour);
            g.drawText(mSubtitle, x0, titleHeight, innerWidth - x0, titleHeight, juce::Justification::centredLeft, false);
        }
    }

    g.setFont(ListFont(mFont, mFontSize * float(width)));
    for (uint32_t index = 0; index < mColumns.size(); ++index)
    {
        const ResultListColumn& column = mColumns[index];
        if (column.mHeaderComponent != nullptr)
        {
            if (column.mHeaderComponent->GetText() != column.mOptionText)
                column.mHeaderComponent->SetText(column.mOptionText);
            continue;
        }
        g.setColour(index == mActiveColumn ? ActiveTextColour() : mHeaderColour);
        g.drawText(column.mOptionText, column.mTextX, labelTop, column.mTextWidth, height - labelTop,
                   juce::Justification(column.mJustification), false);
    }
    if (mColumns.size() > 1 && labelTop < height)
    {
        g.setColour(background);
        for (size_t index = 1; index < mColumns.size(); ++index)
            g.fillRect(mColumns[index].mX, labelTop, 1, height - labelTop);
    }
    if (margin < width)
    {
        g.setColour(mBarColour);
        g.fillRect(margin, int(float(height) - 4.0f * GetScale()), width - margin, 1);
        g.fillRect(margin, height, width - margin, 1);
    }
}

} // namespace Corvane::JuceCorvaneLib
