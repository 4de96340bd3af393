#pragma once
// The parameters one mouse gesture of a widget writes: each one's edit gesture opens at its first
// write and all of them close together at the release, so that the host hears one edit of each
// and the undo history keeps the gesture as one step.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class EditGestureGroup
{
public:
    ~EditGestureGroup() { CloseAll(); }
    // Begins the controller's gesture unless the group has it already (null is ignored).
    void Open(DeclarativeUI::IParameterController* inController)
    {
        if (inController == nullptr || std::find(mOpen.begin(), mOpen.end(), inController) != mOpen.end())
            return;
        inController->BeginGesture();
        mOpen.push_back(inController);
    }
    // Ends every open gesture, in the order they were opened.
    void CloseAll()
    {
        const std::vector<DeclarativeUI::IParameterController*> open = std::move(mOpen);
        mOpen.clear();
        for (auto* controller : open)
            controller->EndGesture();
    }
    bool IsOpen() const { return !mOpen.empty(); }

private:
    std::vector<DeclarativeUI::IParameterController*> mOpen;
};

// The edits of one user action of a widget (a gesture, a key, a slot) as one step of the undo
// history: the step opens with the first write (unless a step is open already) and closes with
// the action, together with every controller's edit gesture.
class UndoableEdit
{
public:
    explicit UndoableEdit(std::string inName) : mName(std::move(inName)) {}
    ~UndoableEdit() { Close(); }
    void Open(DeclarativeUI::IParameterController* inController, DeclarativeUI::IParameterControllerGenerator* inGenerator)
    {
        if (!mTransactionOpen && inGenerator != nullptr)
            if (DeclarativeUI::IUndoTransactions* undo = inGenerator->GetUndoTransactions();
                undo != nullptr && !undo->IsTransactionOpen())
            {
                undo->BeginTransaction(mName);
                mUndo = undo;
                mTransactionOpen = true;
            }
        mGestures.Open(inController);
    }
    void Close()
    {
        mGestures.CloseAll();
        if (mTransactionOpen)
            mUndo->EndTransaction();
        mTransactionOpen = false;
    }

private:
    std::string mName;
    EditGestureGroup mGestures;
    DeclarativeUI::IUndoTransactions* mUndo = nullptr;
    bool mTransactionOpen = false;
};

} // namespace Corvane::JuceCorvaneLib
