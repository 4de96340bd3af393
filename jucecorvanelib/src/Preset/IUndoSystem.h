#pragma once
// The controller's undo history as the user interface reads it: the transactions by position
// (0 is the initial state, nothing applied), the current position, stepping and jumping, and the
// listeners told after every change of the history. The getter is what a view reaches through its
// builder's preset manager.
// Threads: the message thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

class IUndoSystem
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // After the current position moved, a transaction came or went, or the history was cleared.
        virtual void UndoSystemChanged() = 0;
    };

    virtual ~IUndoSystem() = default;
    virtual int GetCurrentTransactionIndex() const = 0;
    virtual int GetTransactionCount() const = 0;
    // 0: "Initial State"; then the transaction's name, "<Empty Transaction>" for one without
    // changes, else the names of its changes joined with " | ".
    virtual std::string GetTransactionName(int inIndex) const = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // False when there was nothing to step.
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    // Undoes or redoes up to the position; ignored outside 0..count or while a step runs.
    virtual void GoToTransaction(int inIndex) = 0;
};

class IUndoSystemGetter
{
public:
    virtual ~IUndoSystemGetter() = default;
    // A listener is held once; removing an absent one does nothing.
    virtual void AddUndoSystemListener(IUndoSystem::Listener* inListener) = 0;
    virtual void RemoveUndoSystemListener(IUndoSystem::Listener* inListener) = 0;
    // Owned by the controller, never null.
    virtual IUndoSystem& GetUndoSystem() = 0;
};

} // namespace Corvane::JuceCorvaneLib
