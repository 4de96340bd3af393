#pragma once
// The drag of a response screen: the first moves after the press (a dead zone of 15 pixels)
// choose a direction, which then stays unless the other one leads by two pixels; each pixel adds
// 1/750 of the range to the parameter of the direction (upwards and to the right raise it). The
// writes to one parameter are one edit (begin, perform..., end); a change of direction ends the
// edit before the other parameter's begins (the controller follows one edit at a time), and the
// whole drag is one undo step. The pointer is hidden during the drag and shows again where it
// began.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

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

    // inUndo: the undo steps of the view's parameters (none: each edit is its own).
    void Down(const juce::MouseEvent& inEvent, DeclarativeUI::IUndoTransactions* inUndo);
    void Drag(const juce::MouseEvent& inEvent, DeclarativeUI::IViewControlled& ioView, const ParamOfAxis& inParamOf);
    void Up(const juce::MouseEvent& inEvent, juce::Component& inComponent, DeclarativeUI::IViewControlled& ioView);
    Axis GetAxis() const { return mHorizontal ? Axis::kHorizontal : mVertical ? Axis::kVertical : Axis::kNone; }

private:
    juce::Point<int> mLast;
    bool mHorizontal = false;
    bool mVertical = false;
    int32_t mEdited = -1;   // the parameter whose edit is open
    DeclarativeUI::IUndoTransactions* mUndo = nullptr;
    bool mStepOpen = false;   // the drag opened the undo step
};

} // namespace Corvane::JuceCorvaneLib
