/*
 * Turns a key press into one step of the undo system, for the standalone wrapper only. A press
 * that cannot act returns false and stays free for other handlers.
 */
#include "vodizivudo/src/GUI/EditorUndoKeys.h"

#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

namespace Corvane::VodizivUdo
{

namespace
{
// 150 characters stay whole; 151 become 147 plus three dots, 150 again.
constexpr size_t kLongestName = 150;
constexpr size_t kCutName = 147;

void ShowNotice(JuceCorvaneLib::MessageManager* inBar, const std::string& inName, const char* inWhat)
{
    if (inBar != nullptr)
        inBar->ShowTemporaryText("\"" + UndoNoticeName(inName) + "\" " + inWhat, kUndoNoticeMs);
}
} // namespace

std::string UndoNoticeName(const std::string& inName)
{
    return inName.size() > kLongestName ? inName.substr(0, kCutName) + "..." : inName;
}

bool HandleUndoRedoKey(const juce::KeyPress& inKey, const std::string& inWrapperName, UndoSystem& ioUndo,
                       JuceCorvaneLib::MessageManager* inBar)
{
    if (inWrapperName != kStandaloneWrapperName)
        return false;
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    if (!modifiers.isCommandDown() && !modifiers.isCtrlDown())
        return false;
    const int key = juce::CharacterFunctions::toUpperCase(juce::juce_wchar(inKey.getKeyCode()));
    const bool shift = modifiers.isShiftDown();
    // Read before the step, which the notice precedes: at number 4 an undo names transaction 4 and
    // a redo names 5.
    const int current = ioUndo.GetCurrentTransactionNumber();
    // Shift is excluded so that shift with Z reaches the redo test below.
    if (key == 'Z' && !shift && ioUndo.CanUndo())
    {
        ShowNotice(inBar, ioUndo.GetTransactionName(current), "Undone !");
        ioUndo.Undo();
        return true;
    }
    if ((key == 'Y' || (key == 'Z' && shift)) && ioUndo.CanRedo())
    {
        ShowNotice(inBar, ioUndo.GetTransactionName(current + 1), "Redone !");
        ioUndo.Redo();
        return true;
    }
    return false;
}

} // namespace Corvane::VodizivUdo
