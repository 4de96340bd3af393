#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::string kEllipsis = "...";

void SetTooltip(Button* ioButton, std::string inText)
{
    if (ioButton != nullptr)
        ioButton->GetAttributesMap().GetAttribute("tooltip").mSetter(*ioButton, std::move(inText));
}
} // namespace

UndoSystemDisplay* UndoSystemDisplay::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, IUndoSystemGetter* inGetter)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto length = XMLUtils::GetBoundedAttribute<int64_t>("tooltip-max-length", inNode, style, 150,
                                                               ioShared.mDoubleConstants,
                                                               std::numeric_limits<int32_t>::max());
    auto display = std::make_unique<UndoSystemDisplay>(inName, inGetter);
    display->SetTooltipMaxLength(length);
    return display.release();
}

UndoSystemDisplay::UndoSystemDisplay(const std::string& inName, IUndoSystemGetter* inGetter)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mGetter(inGetter)
{
}

UndoSystemDisplay::~UndoSystemDisplay()
{
    if (mRegistered)
        mGetter->RemoveUndoSystemListener(this);
}

void UndoSystemDisplay::SetTooltipMaxLength(int64_t inLength)
{
    mTooltipMaxLength = size_t(std::max<int64_t>(inLength, 0));
    mKeptLength = std::max(mTooltipMaxLength > kEllipsis.size() ? mTooltipMaxLength - kEllipsis.size() : 0,
                           kEllipsis.size());
}

std::string UndoSystemDisplay::Shorten(const std::string& inText) const
{
    if (inText.size() < mTooltipMaxLength)
        return inText;
    return inText.substr(0, std::min(inText.size(), mKeptLength)) + kEllipsis;
}

void UndoSystemDisplay::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mGetter != nullptr && !mRegistered)
    {
        mGetter->AddUndoSystemListener(this);
        mRegistered = true;
    }
    const auto button = [this](const char* inName) {
        auto* found = dynamic_cast<Button*>(FindChild(inName, false));
        if (found != nullptr)
            found->AddListener(this);
        return found;
    };
    mUndo = button("Undo");
    mRedo = button("Redo");
    mHistory = button("ShowHistory");
    UndoSystemChanged();
}

void UndoSystemDisplay::UndoSystemChanged()
{
    if (mGetter == nullptr)
        return;
    const IUndoSystem& history = mGetter->GetUndoSystem();
    const int current = history.GetCurrentTransactionIndex();
    const auto text = [&](Button* inButton, const char* inWord, bool inPossible, int inIndex) {
        if (inButton == nullptr)
            return;
        inButton->setEnabled(inPossible);
        std::string tip = inWord;
        if (inPossible && !inButton->mTooltipDisplayOnlyParamName)
            tip += " \"" + history.GetTransactionName(inIndex) + "\"";
        SetTooltip(inButton, Shorten(tip));
    };
    text(mUndo, "Undo", history.CanUndo(), current);
    text(mRedo, "Redo", history.CanRedo(), current + 1);
}

void UndoSystemDisplay::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mGetter == nullptr || inComponent == nullptr || (inComponent != mUndo && inComponent != mRedo))
        return;
    Button* clicked = inComponent == mUndo ? mUndo : mRedo;
    if (clicked == mUndo)
        mGetter->GetUndoSystem().Undo();
    else
        mGetter->GetUndoSystem().Redo();
    clicked->SetToggleState(false);
}

void UndoSystemDisplay::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    UndoSystemChanged();
}

} // namespace Corvane::JuceCorvaneLib
