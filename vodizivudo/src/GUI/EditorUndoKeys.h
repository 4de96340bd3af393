#pragma once
// The undo and redo keys of the editor inside the standalone application (in a plug-in the host
// owns these keys): command or ctrl with Z undoes, with Y or with shift and Z redoes. Before the
// step the view's message bar shows for two seconds which transaction goes, as
// "\"<name>\" Undone !" or "\"<name>\" Redone !", a name longer than 150 characters cut to its first
// 147 and "...".
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{
class MessageManager;
}

namespace Corvane::VodizivUdo
{

class UndoSystem;

inline constexpr const char* kStandaloneWrapperName = "Standalone Corvane";
inline constexpr int kUndoNoticeMs = 2000;

// Whether the key was an undo or redo key that could act; it then acted. Without a bar the step
// happens without a notice.
bool HandleUndoRedoKey(const juce::KeyPress& inKey, const std::string& inWrapperName, UndoSystem& ioUndo,
                       JuceCorvaneLib::MessageManager* inBar);

// The transaction name as a notice shows it.
std::string UndoNoticeName(const std::string& inName);

} // namespace Corvane::VodizivUdo
