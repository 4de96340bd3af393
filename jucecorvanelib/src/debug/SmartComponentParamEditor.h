#pragma once
// The debug window's second panel: the name, value and display name of the selected component's
// current parameter. A display name typed here (Return or leaving the field) is remembered per
// parameter while the window exists and shown in place of the parameter's own; the parameter,
// the host and the files stay as they are.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/DebugEditorParts.h"

#include <map>

namespace Corvane::JuceCorvaneLib::Debug
{

class SmartComponentParamEditor : public DebugComponentEditor
{
public:
    explicit SmartComponentParamEditor(const std::string& inName);
    ~SmartComponentParamEditor() override;

    void UpdateFromComponent() override;
    void UpdateLayout() override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;
    // Keeps the first display name given for the parameter shown.
    void StoreDisplayName(const std::string& inText);

private:
    std::string mCurrentParamName;
    std::map<std::string, std::string> mDisplayNames;
    SmartComponent mTitle;
};

} // namespace Corvane::JuceCorvaneLib::Debug
