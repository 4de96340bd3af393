#pragma once
// The modulation pop-ups' common part. IModulationEditor is a pop-up shown next to the widget that
// owns it (an IModulationEditor::OwnerComp: a drag source or a drop destination) while the mouse
// rests there: the owner hands itself over (HandOver: the show timer, 50 ms), and releases the
// pop-up when the mouse leaves (Release: the hide timer, 50 ms); the pop-up stays open while the
// mouse is over it or back over its owner. It reads the model's counts: "nb-src" and "nb-dest"
// (required) and "src-limit" (the entries one pop-up shows; "nb-src" by default).
// DraggableModulationContainer ("draggable_modulation_container") runs the toolkit drags of the
// modulation drag sources inside it and tells a source when its drag has ended.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

// Every named descendant of the component, depth first in child order.
void ForEachNamedDescendant(const DeclarativeUI::SmartComponent& inParent,
                            const std::function<void(DeclarativeUI::SmartComponent&)>& inCall);
// The parameters an editor's element declares (its "param" nodes), for the roles named.
DeclarativeUI::ParamListDescription ReadEditorParams(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared, std::vector<std::string> inRoles);
// A matrix cell: first + s + S x d; -1 for an unset first id and, logged as "<owner>: out of range
// src index." or "... dest index.", for s or d out of range.
int32_t MatrixCellId(int32_t inFirst, uint32_t inSource, uint32_t inDest, uint32_t inSrcCount, uint32_t inDestCount,
                     const char* inOwner);

struct ModulationEditorAttributes
{
    uint32_t mSrcLimit = 0;
    uint32_t mSrcCount = 0;
    uint32_t mDestCount = 0;
};

class IModulationEditor : public ModulationEditorAttributes,
                          public OpenGLRenderedSmartComponent,
                          public DeclarativeUI::MouseEnterGroup,
                          public juce::MultiTimer
{
public:
    enum ETimer
    {
        kShowTimer = 0,
        kHideTimer = 1,
    };
    static constexpr int kHoverDelayMs = 50;

    class OwnerComp
    {
    public:
        virtual bool IsMouseOverGroup() const = 0;
        virtual int GetOwnerIndex() const = 0;
        // The owner's bounds in the coordinates of the editor's parent.
        virtual juce::Rectangle<int> GetOwnerBounds() const = 0;
        virtual ~OwnerComp() = default;
        virtual juce::Component* GetComponent() = 0;
    };

    // CException "Attribute (<name>) required not defined" without "nb-src" or "nb-dest".
    IModulationEditor(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ~IModulationEditor() override;

    // Rebuilds the pop-up for its owner and opens it, or closes it when there is nothing to show.
    virtual void UpdateAndShow() = 0;

    bool IsHovered() const override { return mMouseInGroup; }
    // Whether the pointer lies between the owner and the open pop-up (the smallest rectangle
    // holding both): on its way into the pop-up.
    bool PointerOnTheWayIn() const;
    bool RegisterSignalImpl(const std::string& inName) override;
    void timerCallback(int inTimerId) override;
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

    // The owner takes the pop-up: another owner's pop-up closes (telling "OwnerChanged"), and it
    // opens for this one after the show delay.
    void HandOver(OwnerComp& ioOwner);
    // The mouse left the owner: the pop-up closes after the hide delay unless the mouse is over it.
    void Release();
    // The owner record, set without closing or timers (a drag entering a destination).
    void SetOwner(OwnerComp* inOwner);

    OwnerComp* GetOwner() const { return mOwner; }
    int GetOwnerIndex() const { return mOwnerIndex; }
    juce::Rectangle<int> GetOwnerBounds() const { return mOwnerBounds; }

protected:
    OwnerComp* mOwner = nullptr;
    juce::Rectangle<int> mOwnerBounds;
    int mOwnerIndex = 0;
    bool mMouseInGroup = false;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mOwnerChangedSignal;
};

class DraggableModulationContainer : public DeclarativeUI::SmartComponent, public DragContainer
{
public:
    explicit DraggableModulationContainer(const std::string& inName);

    // Gives every modulation drag source inside (at any depth) this container.
    void UpdateAfterChildrenLoading() override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& inDetails) override;

    // Emitted by the sources: the source under the mouse, -1 for none.
    DeclarativeUI::Signal<void(int)>& GetFocusedSrcSignal() { return mFocusedSrc; }

private:
    DeclarativeUI::Signal<void(int)> mFocusedSrc;
};

} // namespace Corvane::JuceCorvaneLib
