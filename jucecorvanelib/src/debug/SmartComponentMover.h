#pragma once
// The debug window's first panel: the selected component's name and bounds. A Shift-drag of the
// component, the arrow keys (one pixel, inside its parent) or bounds typed with Return move it in
// the running view; a move by mouse or key also updates the parent's stored layout of it, so the
// next layout keeps it there. Nothing is written to any file.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/DebugEditorParts.h"

namespace Corvane::JuceCorvaneLib::Debug
{

class SmartComponentMover : public DebugComponentEditor
{
public:
    explicit SmartComponentMover(const std::string& inName);
    ~SmartComponentMover() override;

    void UpdateFromComponent() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void UpdateLayout() override;
    void onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    SmartComponent mTitle;
    int32_t mDragStartX = 0;
    int32_t mDragStartY = 0;
};

} // namespace Corvane::JuceCorvaneLib::Debug
