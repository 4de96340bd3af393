#pragma once
// The controller's undo history as the user interface reads it: the view's undo buttons and
// history list go through this getter. It listens to the history only while a view listens to it,
// so it never outlives its registration.
// Threads: the message thread.

#include "jucecorvanelib/src/Preset/IUndoSystem.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

#include <set>

namespace Corvane::VodizivUdo
{

class ControllerUndoHistory : public JuceCorvaneLib::IUndoSystemGetter,
                              public JuceCorvaneLib::IUndoSystem,
                              private UndoSystem::Listener
{
public:
    explicit ControllerUndoHistory(UndoSystem& inUndo) : mUndo(inUndo) {}
    ~ControllerUndoHistory() override;
    ControllerUndoHistory(const ControllerUndoHistory&) = delete;
    ControllerUndoHistory& operator=(const ControllerUndoHistory&) = delete;

    void AddUndoSystemListener(JuceCorvaneLib::IUndoSystem::Listener* inListener) override;
    void RemoveUndoSystemListener(JuceCorvaneLib::IUndoSystem::Listener* inListener) override;
    JuceCorvaneLib::IUndoSystem& GetUndoSystem() override { return *this; }

    int GetCurrentTransactionIndex() const override { return mUndo.GetCurrentTransactionNumber(); }
    int GetTransactionCount() const override { return mUndo.GetTransactionCount(); }
    std::string GetTransactionName(int inIndex) const override { return mUndo.GetTransactionName(inIndex); }
    bool CanUndo() const override { return mUndo.CanUndo(); }
    bool CanRedo() const override { return mUndo.CanRedo(); }
    bool Undo() override { return mUndo.Undo(); }
    bool Redo() override { return mUndo.Redo(); }
    void GoToTransaction(int inIndex) override { mUndo.GoToTransaction(inIndex); }

private:
    void OnUndoHistoryChanged() override;

    UndoSystem& mUndo;
    std::set<JuceCorvaneLib::IUndoSystem::Listener*> mListeners;
};

} // namespace Corvane::VodizivUdo
