/*
 * Stands in for the two real popups so that a test can drive a widget without a dialog: the
 * setters store their arguments in public fields and Open merely counts. No action or callback
 * runs by itself; the test calls Press for a message button, or mCallback for a text input, once
 * the widget has set it. CreateFakePopup makes either one from an XML tag and returns it as a
 * plain SmartComponent pointer, so reading the recorded fields takes a cast.
 */
#pragma once
// A message popup and a text input that record what a widget asks of them; a test presses the
// buttons and types the names itself.

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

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
        // Setting an index again replaces its label and action, so Press runs the latest one.
        mButtons[inIndex] = {inLabel, std::move(inAction)};
    }
    void Open() override { ++mOpened; }
    void Close() override {}
    // Runs the button's action; what it answers.
    bool Press(int32_t inIndex) { return mButtons.at(inIndex).second(); }
    int32_t mType = -1;
    std::string mTitle;
    std::string mMessage;
    // Press looks up with at, so an index that was never set throws std::out_of_range instead of
    // gaining an empty entry.
    std::map<int32_t, std::pair<std::string, std::function<bool()>>> mButtons;
    int mOpened = 0;
};

class FakeTextInput : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public JuceCorvaneLib::ITextInputPopup
{
public:
    using SmartComponent::SmartComponent;
    void Setup(Callback inCallback, const std::string& inTitle, const std::string&, const std::string& inText,
               int32_t inMaxLength) override
    {
        mCallback = std::move(inCallback);
        mTitleShown = inTitle;
        mInitial = inText;
        mMaxLength = inMaxLength;
    }
    void Open() override { ++mOpened; }
    Callback mCallback;
    std::string mTitleShown, mInitial;
    int32_t mMaxLength = 0;
    int mOpened = 0;
};

// The two under the tags "test-message-popup" and "test-text-input"; null for another tag.
inline JuceCorvaneLib::DeclarativeUI::SmartComponent* CreateFakePopup(const rapidxml::xml_node<char>& inNode,
                                                                      const std::string& inTitle)
{
    // The length is passed along because a rapidxml name need not end in a zero.
    const std::string tag(inNode.name(), inNode.name_size());
    if (tag == "test-message-popup")
        return new FakeMessagePopup(inTitle);
    if (tag == "test-text-input")
        return new FakeTextInput(inTitle);
    return nullptr;
}

} // namespace Corvane::Test
