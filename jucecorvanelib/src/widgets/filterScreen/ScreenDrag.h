#pragma once
// The drag of a response screen: the first moves after the press (a dead zone of 15 pixels)
// choose a direction, which then stays unless the other one leads by two pixels; each pixel adds
// a share of the range (1/750 unless told) to the parameter of the direction (upwards and to the
// right raise it); with inSteps a parameter of a few values takes the value nearest to where the
// drag has moved it so far, so that slow moves add up to the next step. The
// writes to one parameter are one edit (begin, perform..., end); a change of direction ends the
// edit before the other parameter's begins (the controller follows one edit at a time), and the
// whole drag is one undo step. The pointer is hidden during the drag and shows again where it
// began. The panel's message bar names the screen's parameters and their values while the pointer
// rests on it, and the one the drag moves while it is dragged (the screen lists them through
// ParamsToDisplay and passes its drags on to its listeners).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ScreenDrag
{
public:
    enum class Axis
    {
        kNone,
        kHorizontal,
        kVertical,
    };
    // The parameter a move of the direction changes (true: horizontal), -1 for none.
    using ParamOfAxis = std::function<int32_t(bool inHorizontal)>;

    // inPixelsPerRange: the pixels a drag moves to cross the parameter's range; inSteps: a
    // parameter of a few values is written only at its values.
    explicit ScreenDrag(float inPixelsPerRange = 750.0f, bool inSteps = false)
        : mPixelsPerRange(inPixelsPerRange), mSteps(inSteps)
    {
    }

    // inUndo: the undo steps of the view's parameters (none: each edit is its own).
    void Down(const juce::MouseEvent& inEvent, DeclarativeUI::IUndoTransactions* inUndo);
    void Drag(const juce::MouseEvent& inEvent, DeclarativeUI::IViewControlled& ioView, const ParamOfAxis& inParamOf);
    void Up(const juce::MouseEvent& inEvent, juce::Component& inComponent, DeclarativeUI::IViewControlled& ioView);
    Axis GetAxis() const { return mHorizontal ? Axis::kHorizontal : mVertical ? Axis::kVertical : Axis::kNone; }
    // The lines of the screen's parameter tooltip: while the drag edits a parameter, that one;
    // otherwise the parameters of both directions.
    void ParamsToDisplay(DeclarativeUI::IViewControlled& ioView, const ParamOfAxis& inParamOf,
                         std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) const;
    // The view's parameter tooltips follow the screen (once the whole view is built).
    static void RegisterTooltip(DeclarativeUI::SmartComponent& ioScreen, DeclarativeUI::IViewControlled& ioView,
                                SShared& ioShared);

private:
    float mPixelsPerRange;
    bool mSteps;
    juce::Point<int> mLast;
    // Where the drag has moved the discrete parameter mHeldParam (its value is the nearest step).
    int32_t mHeldParam = -1;
    float mHeld = 0.0f;
    bool mHorizontal = false;
    bool mVertical = false;
    int32_t mEdited = -1;   // the parameter whose edit is open
    DeclarativeUI::IUndoTransactions* mUndo = nullptr;
    bool mStepOpen = false;   // the drag opened the undo step
};

} // namespace Corvane::JuceCorvaneLib
