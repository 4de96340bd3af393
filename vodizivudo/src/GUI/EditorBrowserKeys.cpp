/*
 * Checks one key press against a chain of shortcuts and reports whether it was consumed, so that
 * the caller can offer it elsewhere if not. The browser keys look up the controller anew at each
 * press, through the builder and its preset manager, and keep no state between presses. The log
 * key needs neither: it reads the logging configuration under the log's mutex and then announces
 * it. The order of the tests matters, because some combinations also satisfy a looser test further
 * down.
 */
#include "vodizivudo/src/GUI/EditorBrowserKeys.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include <filesystem>
#include <mutex>

namespace Corvane::VodizivUdo
{

namespace
{
// inUpper must be a capital: only the key's code is raised, so 'f' and 'F' both match 'F', but
// nothing matches 'f'.
bool IsLetter(int inCode, char inUpper)
{
    return juce::CharacterFunctions::toUpperCase(juce::juce_wchar(inCode)) == juce::juce_wchar(inUpper);
}

// 0..8 for '1'..'9' and the number pad's 1..9, else -1.
int DigitIndex(int inCode)
{
    // '7' gives 6; '0' is outside both ranges and gives -1.
    if (inCode >= '1' && inCode <= '9')
        return inCode - '1';
    if (inCode >= juce::KeyPress::numberPad1 && inCode <= juce::KeyPress::numberPad9)
        return inCode - juce::KeyPress::numberPad1;
    return -1;
}

JuceCorvaneLib::IPresetBrowserController* BrowserOf(JuceCorvaneLib::UIBuilder* inBuilder)
{
    // The controller comes by reference, so null only means a missing builder or manager.
    JuceCorvaneLib::IPresetManager* manager = inBuilder != nullptr ? inBuilder->GetPresetManager() : nullptr;
    return manager != nullptr ? &manager->GetPresetBrowserController() : nullptr;
}
} // namespace

bool HandleBrowserKey(const juce::KeyPress& inKey, JuceCorvaneLib::UIBuilder* inBuilder,
                      JuceCorvaneLib::MessageManager* inBar)
{
    const int code = inKey.getKeyCode();
    // The exact comparisons below look at all flags, so a mouse button held during the press would
    // make them fail.
    const juce::ModifierKeys modifiers = inKey.getModifiers().withoutMouseButtons();
    const bool command = modifiers.isCommandDown() || modifiers.isCtrlDown();
    // Equality, not a test of one flag: ctrl with shift and F is not the search key.
    const bool onlyCommand = modifiers == juce::ModifierKeys(juce::ModifierKeys::commandModifier) ||
                             modifiers == juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    const bool altCommand = modifiers.isAltDown() && modifiers.isCommandDown();
    // The browser window has no open or search button here: the search key only needs the
    // browser to exist, and the reset key has no search state to reset.
    if ((IsLetter(code, 'F') && onlyCommand) || (IsLetter(code, 'L') && altCommand))
        return BrowserOf(inBuilder) != nullptr;
    if (DigitIndex(code) >= 0 && altCommand)
    {
        JuceCorvaneLib::IPresetBrowserController* browser = BrowserOf(inBuilder);
        if (browser == nullptr)
            return false;
        // An effect skips the filtering, yet the key still counts as handled.
        if (!JuceCorvaneLib::IsEffectInstrument(JuceCorvaneLib::kOwnInstrumentId))
            browser->filterPresetList(true, true);
        return true;
    }
    // Alt and command with L has already returned above, even without a browser, so it cannot
    // switch logging on by falling through to here.
    if (IsLetter(code, 'L') && modifiers.isAltDown())
    {
        ActivateSessionLogs(inBar);
        return true;
    }
    if (IsLetter(code, 'S') && modifiers.isAltDown() && command)
    {
        JuceCorvaneLib::IPresetBrowserController* browser = BrowserOf(inBuilder);
        if (browser == nullptr)
            return false;
        browser->SaveFromShortcut(modifiers.isShiftDown());
        return true;
    }
    return false;
}

std::string SessionLogConfigPath()
{
    std::string desktop;
    ExpandSpecialFolder(SpecialFolder::Desktop, desktop);
    // Avoids a double slash in the path; the empty test must come first, as back() needs a
    // character.
    if (!desktop.empty() && desktop.back() == '/')
        desktop.pop_back();
    const std::string path = desktop + "/sdk.log.conf";
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

void ActivateSessionLogs(JuceCorvaneLib::MessageManager* inBar)
{
    const std::string config = SessionLogConfigPath();
    const std::string logFile = JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::kOwnInstrumentId, true) + "_Log.txt";
    {
        // The block ends the lock before the activation is logged; the file check and the name are
        // done before it begins.
        CLog& log = *CLog::GetInstance();
        const std::lock_guard<std::mutex> lock(log.mMutex);
        log.ReadConfigFile(config, logFile, false, false);
    }
    CLOG("gui", CLog::kNotice, "Activate Logs for this session");
    if (inBar != nullptr)
        inBar->ShowTemporaryText("Logs activated on this session.", kLogsNoticeMs);
}

} // namespace Corvane::VodizivUdo
