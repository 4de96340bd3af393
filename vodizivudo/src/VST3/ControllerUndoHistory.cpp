#include "vodizivudo/src/VST3/ControllerUndoHistory.h"

#include <vector>

namespace Corvane::VodizivUdo
{

ControllerUndoHistory::~ControllerUndoHistory()
{
    if (!mListeners.empty())
        mUndo.RemoveListener(this);
}

void ControllerUndoHistory::AddUndoSystemListener(JuceCorvaneLib::IUndoSystem::Listener* inListener)
{
    if (inListener == nullptr)
        return;
    if (mListeners.empty())
        mUndo.AddListener(this);
    mListeners.insert(inListener);
}

void ControllerUndoHistory::RemoveUndoSystemListener(JuceCorvaneLib::IUndoSystem::Listener* inListener)
{
    if (mListeners.erase(inListener) != 0 && mListeners.empty())
        mUndo.RemoveListener(this);
}

void ControllerUndoHistory::OnUndoHistoryChanged()
{
    // A listener may step the history or leave while it is told: each is told once, if still here.
    const std::vector<JuceCorvaneLib::IUndoSystem::Listener*> listeners(mListeners.begin(), mListeners.end());
    for (JuceCorvaneLib::IUndoSystem::Listener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->UndoSystemChanged();
}

} // namespace Corvane::VodizivUdo
