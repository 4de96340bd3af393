#pragma once
// TutoListComponent ("tuto-list"): the tutorials by category, one entry per tutorial (a click
// starts it through the tutorial action named "Tutorial"), and the step box of a running tutorial,
// the shared component "tuto_TextBox" of "gui-tuto.xml" with its counter "tuto_TextBox_Steps" and
// its buttons "tuto_TextBox_Prev", "tuto_TextBox_Next" and "tuto_TextBox_Close". The element's
// children are its text styles: "maintitle" for its title, "header" for categories, "body" for
// entries.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class TutorialAction;

class TutoListComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static TutoListComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    explicit TutoListComponent(const std::string& inName);
    ~TutoListComponent() override;

    // Binds the action and the step box; CException for a step box without its parts.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override { LayoutList(); }

    // One category and its tutorials: a new category goes last, a known one keeps its place and
    // gets its entries anew. "Routing Help" lists only the host's tutorial (or "Unknown Host"),
    // and goes when it has neither.
    void SetCategory(const std::string& inCategory, const std::vector<std::string>& inTutorialNames);
    void LayoutList();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    SmartComponent* GetStepBox() const { return mStepBox; }
    SmartComponent* GetNextButton() const { return mNextButton; }
    SmartComponent* GetPrevButton() const { return mPrevButton; }
    SmartComponent* GetCloseButton() const { return mCloseButton; }
    SmartComponent* GetStepCounter() const { return mStepCounter; }
    const std::string& GetNextText() const { return mNextText; }
    SmartComponent* GetTitle() const { return mTitle.get(); }
    // The entry of a tutorial, null when it is not listed.
    Button* FindEntry(const std::string& inTutorialName) const;
    std::vector<std::string> GetCategories() const;

private:
    struct Group
    {
        std::unique_ptr<SmartComponent> mHeader;
        std::vector<std::unique_ptr<Button>> mEntries;
    };
    void AddEntry(Group& ioGroup, const std::string& inName);
    void ClearEntries(Group& ioGroup);

    std::vector<Group> mGroups;
    SmartComponent* mStepBox = nullptr;
    SmartComponent* mNextButton = nullptr;
    SmartComponent* mPrevButton = nullptr;
    SmartComponent* mCloseButton = nullptr;
    SmartComponent* mStepCounter = nullptr;
    std::unique_ptr<SmartComponent> mTitle;
    std::string mNextText;
    TutorialAction* mAction = nullptr;
    Tutorials::TextStyles mStyles;
};

} // namespace Corvane::JuceCorvaneLib
