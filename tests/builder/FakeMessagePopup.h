#pragma once
// A message popup that records what a widget asks of it; a test presses its buttons itself.

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace Corvane::Test
{

class FakeMessagePopup : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public JuceCorvaneLib::IMessagePopup
{
public:
    using SmartComponent::SmartComponent;
    void SetType(int32_t inType) override { mType = inType; }
    void SetTitle(const std::string& inTitle) override { mTitle = inTitle; }
    std::string GetTitle() const override { return mTitle; }
    void SetMessage(const std::string& inText) override { mMessage = inText; }
    void FitToMessage(const std::string&) override {}
    void SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()> inAction, bool, bool) override
    {
        mButtons[inIndex] = {inLabel, std::move(inAction)};
    }
    void Open() override { ++mOpened; }
    void Close() override {}
    // Runs the button's action; what it answers.
    bool Press(int32_t inIndex) { return mButtons.at(inIndex).second(); }
    int32_t mType = -1;
    std::string mTitle;
    std::string mMessage;
    std::map<int32_t, std::pair<std::string, std::function<bool()>>> mButtons;
    int mOpened = 0;
};

} // namespace Corvane::Test
