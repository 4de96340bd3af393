#pragma once
// FileDropTarget ("filedroptarget"): a rectangle onto which files or folders are dragged from the
// operating system. While a drag it would take hovers ("accept-file", "accept-folder",
// "accept-multiple" and a "wildcard" or "regex" over the whole path, case-insensitive) it shows
// its drag colour ("fg-color-drag", on the background fill with "use-bg-color") and "drag-text",
// or an overlay child with "use-opengl-overlay"; on a drop it emits "FileDropped" (path) and
// "FileDroppedCoords" (path, x, y) per item, then "FileDroppedVoid" and "MultipleFilesDropped"
// (the paths joined by ";"). It never opens what is dropped. The toolkit's drag-and-drop calls the
// four operations of juce::FileDragAndDropTarget, which tests call the same way.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <optional>
#include <regex>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class FilledDrawable;

struct FileDropTargetAttributes
{
    bool mAcceptFile = true;
    bool mAcceptFolder = false;
    bool mAcceptMultiple = false;
    bool mUseBackgroundColour = false;
    bool mUseOverlay = false;
    std::optional<std::regex> mPattern;
    juce::Colour mDragColour{0u};
    std::string mDragText;
};

class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget
{
public:
    // CException for a wildcard and a regex both given, or one that does not compile.
    static FileDropTarget* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  SShared& ioShared);
    // The wildcard list as a regular expression: "*" any run, "?" one character, ";" between
    // alternatives, the other special characters taken literally.
    static std::string WildcardToRegex(const std::string& inWildcard);

    FileDropTarget(const std::string& inName, FileDropTargetAttributes inAttributes);

    void UpdateAfterChildrenLoading() override;
    bool isInterestedInFileDrag(const juce::StringArray& inFiles) override;
    void filesDropped(const juce::StringArray& inFiles, int inX, int inY) override;
    void fileDragEnter(const juce::StringArray& inFiles, int inX, int inY) override;
    void fileDragExit(const juce::StringArray& inFiles) override;

    DeclarativeUI::SmartComponent* GetOverlay() const { return mOverlay; }

private:
    FilledDrawable& HighlightedFill();
    void Highlight(bool inOn);

    juce::Colour mSavedColour{0u};
    std::string mSavedText;
    DeclarativeUI::SmartComponent* mOverlay = nullptr;
    DeclarativeUI::Signal<void(const std::string&)> mFileDropped;
    DeclarativeUI::Signal<void(const std::string&, int, int)> mFileDroppedCoords;
    DeclarativeUI::Signal<void()> mFileDroppedVoid;
    DeclarativeUI::Signal<void(const std::string&)> mMultipleFilesDropped;
};

} // namespace Corvane::JuceCorvaneLib
