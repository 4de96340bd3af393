#pragma once
// A child that saves its owner's content under a name it asks for (the mini file browser): a
// widget's own menu takes its save-as entry, whose action is the child's.
// Threads: message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

class ISaveAsMenu
{
public:
    virtual ~ISaveAsMenu() = default;
    // Adds the entry labelled inLabel, for a file of that extension, to the menu; choosing it
    // runs the child's save as.
    virtual void CreateSaveAsMenu(juce::PopupMenu& ioMenu, const std::string& inLabel,
                                  const std::string& inExtension) = 0;
};

} // namespace Corvane::JuceCorvaneLib
