// The filter panel's pages ("max-rows") and the colours it tells a title over it.
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint32_t kNoColour = 0x00FFFFFFu;   // transparent white: no colour given

// An ARGB number in hexadecimal; transparent white when the text holds none.
juce::Colour ReadHexColour(const std::string& inText)
{
    try
    {
        return juce::Colour(uint32_t(std::stoul(inText, nullptr, 16)));
    }
    catch (const std::logic_error&)
    {
        return juce::Colour(kNoColour);
    }
}
} // namespace

void SmartFilledComponent::RegisterPagingSignals()
{
    using namespace DeclarativeUI;
    RegisterSignal("DisablePrevious", SignatureIndexOf<void(int)>, &mDisablePrevious);
    RegisterSignal("DisableNext", SignatureIndexOf<void(int)>, &mDisableNext);
    RegisterSignal("HideSeeAll", SignatureIndexOf<void(int)>, &mHideSeeAll);
    RegisterSignal("UpdateListenersColor", SignatureIndexOf<void(const std::string&)>, &mUpdateListenersColor);
    RegisterSlot<void()>("ScrollPrevious", e_void_void, [this] { ScrollPrevious(); });
    RegisterSlot<void()>("ScrollNext", e_void_void, [this] { ScrollNext(); });
    RegisterSlot<void(int)>("ShowAll", e_void_int, [this](int inValue) { ShowAll(inValue == 1); });
    RegisterSlot<void(const std::string&)>("SetTextColorActive", e_void_string,
                                           [this](const std::string& inText) { SetTextColourActive(ReadHexColour(inText)); });
}

size_t SmartFilledComponent::GetPageStart() const
{
    return IsPaging() ? std::min(size_t(mFirstVisible), mShown.size()) : 0;
}

size_t SmartFilledComponent::GetPageEnd() const
{
    if (!IsPaging())
        return mShown.size();
    return std::min(mShown.size(), size_t(mFirstVisible) + size_t(mElementsPerRow) * size_t(mRowsPerPage));
}

bool SmartFilledComponent::IsOnPage(int inShownIndex) const
{
    return inShownIndex >= 0 && size_t(inShownIndex) >= GetPageStart() && size_t(inShownIndex) < GetPageEnd();
}

void SmartFilledComponent::ScrollPrevious()
{
    if (IsPaging())
    {
        // A page moves by one item less than a row (at least one, or a row of one would never move).
        mFirstVisible = std::max(mFirstVisible - std::max(1, mElementsPerRow - 1), 0);
        TellPageMoved();
    }
    Reorganize();
}

void SmartFilledComponent::ScrollNext()
{
    if (IsPaging())
    {
        const int last = std::max(int(mShown.size()) - mElementsPerRow, 0);
        mFirstVisible = std::min(mFirstVisible + std::max(1, mElementsPerRow - 1), last);
        TellPageMoved();
    }
    Reorganize();
}

void SmartFilledComponent::ShowAll(bool inAll)
{
    if (mRowsPerPage == 0 || inAll == mShowAll)
        return;
    mShowAll = inAll;
    Reorganize();
}

void SmartFilledComponent::TellPageMoved()
{
    mDisablePrevious(mFirstVisible == 0 ? 1 : 0);
    mDisableNext(mFirstVisible + mElementsPerRow >= int(mShown.size()) ? 1 : 0);
}

void SmartFilledComponent::TellPagesFilled()
{
    const int count = int(mShown.size());
    // Fewer items than before: the page keeps within them (else it would show nothing).
    if (mFirstVisible > std::max(count - mElementsPerRow, 0))
    {
        mFirstVisible = std::max(count - mElementsPerRow, 0);
        if (IsPaging())
            mDisablePrevious(mFirstVisible == 0 ? 1 : 0);
    }
    const int first = IsPaging() ? mFirstVisible : 0;
    mDisableNext(first + mElementsPerRow >= count ? 1 : 0);
    mHideSeeAll(mElementsPerRow >= count ? 1 : 0);
}

void SmartFilledComponent::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    // The first page told, as a step back from it would (the layout follows with the view's).
    if (IsPaging())
    {
        mFirstVisible = std::max(mFirstVisible - std::max(1, mElementsPerRow - 1), 0);
        TellPageMoved();
    }
    // The name chosen from the start ("default-selected"), told as a choice (without a filter
    // controller the panel's own choice is told).
    if (!mDefaultSelected.empty())
    {
        if (mModel != nullptr)
            mModel->SetSelection({mDefaultSelected}, true);
        mSelectedNamesSignal(JoinedSelection());
    }
    // Whoever shows the panel only while it holds items hears of it once the view is built, also
    // of a panel that is never filled.
    mIsEmpty(mItems.empty() ? 1 : 0);
}

void SmartFilledComponent::SetTextColourActive(juce::Colour inColour)
{
    mTextActiveColour = inColour;
    mTitleTextSelectedColour = inColour;
    RefreshAllItems();
    TellListenersColour();
    repaint();
}

juce::Colour SmartFilledComponent::GetListenersColour() const
{
    bool chosen = false;
    for (size_t index = 0; index < mShown.size() && !chosen; ++index)
        chosen = !IsLastElement(int(index)) && mShown[index] != kAddItemLabel && IsItemSelected(mShown[index]);
    if (chosen)
        return mTitleTextSelectedColour.getARGB() == kNoColour ? mTextActiveColour : mTitleTextSelectedColour;
    return mTitleTextColour.getARGB() == kNoColour ? GetDrawable().mText.GetColour() : mTitleTextColour;
}

void SmartFilledComponent::TellListenersColour()
{
    mUpdateListenersColor(GetListenersColour().toDisplayString(true).toStdString());
}

} // namespace Corvane::JuceCorvaneLib
