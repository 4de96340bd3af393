#pragma once
// UndoSystemDisplay ("undosystemdisplay"): ties its children "Undo", "Redo" and "ShowHistory"
// (buttons) to the controller's undo history. Undo and redo are enabled only when there is a step
// to undo or redo, their tooltips name that step (shortened to "tooltip-max-length" bytes with
// "..."), and a click on one steps the history once. "ShowHistory" is only watched for the mouse
// (its tooltip refresh); what it shows is connected in the GUI description. Without a history
// (a preset manager that gives none) the buttons stay as built.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IUndoSystem.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class Button;

class UndoSystemDisplay : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IUndoSystem::Listener
{
public:
    static UndoSystemDisplay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared, IUndoSystemGetter* inGetter);

    UndoSystemDisplay(const std::string& inName, IUndoSystemGetter* inGetter);
    ~UndoSystemDisplay() override;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent,
                                    const juce::MouseEvent& inEvent) override;
    void UndoSystemChanged() override;

    // A negative length counts as 0.
    void SetTooltipMaxLength(int64_t inLength);
    // The text cut to the kept length with "..." when it has the maximum length or more (bytes).
    std::string Shorten(const std::string& inText) const;

    Button* GetUndoButton() const { return mUndo; }
    Button* GetRedoButton() const { return mRedo; }
    Button* GetHistoryButton() const { return mHistory; }

private:
    IUndoSystemGetter* mGetter;
    Button* mUndo = nullptr;
    Button* mRedo = nullptr;
    Button* mHistory = nullptr;
    size_t mTooltipMaxLength = 150;
    size_t mKeptLength = 147;
    bool mRegistered = false;
};

} // namespace Corvane::JuceCorvaneLib
