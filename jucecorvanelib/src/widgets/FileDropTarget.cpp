/*
 * Accepts files and folders dragged in from outside, highlights itself during the drag and reports
 * the drop through four signals. Create reads the attributes and compiles at most one pattern, and
 * UpdateAfterChildrenLoading stores the normal look and builds the optional overlay, which must
 * happen before the first drag. isInterestedInFileDrag then decides whether a drag is taken;
 * entering and leaving switch the highlight, and a drop ends it before the signals go out.
 */
#include "jucecorvanelib/src/widgets/FileDropTarget.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <sys/stat.h>

#include <cerrno>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Patterns ignore case. The error quotes inWritten, the text from the attribute, because for a
// wildcard inPattern is already the translated regex.
std::regex Compile(const std::string& inPattern, const std::string& inKind, const std::string& inWritten)
{
    try
    {
        return std::regex(inPattern, std::regex::ECMAScript | std::regex::icase);
    }
    catch (const std::regex_error& e)
    {
        throw CException("Bad " + inKind + " in filedroptarget: \"" + inWritten + "\" : " + e.what(), __FILE__,
                         __LINE__);
    }
}

enum class PathKind
{
    File,
    Folder,
    Missing,
    Other,
};

// Links followed; a path whose type cannot be read for another reason counts as other.
PathKind KindOf(const juce::String& inPath)
{
    struct stat info = {};
    // A path that does not exist is told apart from one that cannot be examined, because
    // isInterestedInFileDrag refuses the second kind outright.
    if (::stat(inPath.toRawUTF8(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}
} // namespace

// Turns ';' into an alternative, so "*.wav;*.aif" becomes ".*\.wav|.*\.aif". The characters in
// kSpecial lose their regex meaning through a backslash.
std::string FileDropTarget::WildcardToRegex(const std::string& inWildcard)
{
    static const std::string kSpecial = "\\^.$()[]*+?/;";
    std::string regex;
    for (const char c : inWildcard)
    {
        if (c == '*')
            regex += ".*";
        else if (c == ';')
            regex += '|';
        else if (c == '?')
            regex += '.';
        else
        {
            if (kSpecial.find(c) != std::string::npos)
                regex += '\\';
            regex += c;
        }
    }
    return regex;
}

FileDropTarget* FileDropTarget::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto text = [&](const char* inAttribute) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inAttribute, inNode, style, "");
    };
    FileDropTargetAttributes attributes;
    attributes.mAcceptFile = flag("accept-file", true);
    attributes.mAcceptFolder = flag("accept-folder", false);
    attributes.mAcceptMultiple = flag("accept-multiple", false);
    attributes.mUseBackgroundColour = flag("use-bg-color", false);
    attributes.mUseOverlay = flag("use-opengl-overlay", false);
    const std::string wildcard = text("wildcard"), regex = text("regex");
    // Both attributes would fill the same mPattern, so giving the two together is an error. With
    // neither, mPattern stays unset and files are not filtered by path.
    if (!wildcard.empty() && !regex.empty())
        throw CException("filedroptarget: pattern and regex are mutually exclusive.", __FILE__, __LINE__);
    if (!regex.empty())
        attributes.mPattern = Compile(regex, "regex", regex);
    else if (!wildcard.empty())
        attributes.mPattern = Compile(WildcardToRegex(wildcard), "wildcard", wildcard);
    if (const auto* colour = XMLUtils::FindAttribute("fg-color-drag", inNode, style))
        attributes.mDragColour = AColour::GetColourFromAttribute(colour, ioShared);
    attributes.mDragText = text("drag-text");
    return new FileDropTarget(inName, std::move(attributes));
}

FileDropTarget::FileDropTarget(const std::string& inName, FileDropTargetAttributes inAttributes)
    : SmartComponentOver(inName), FileDropTargetAttributes(std::move(inAttributes))
{
    RegisterSignal("FileDropped", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mFileDropped);
    RegisterSignal("FileDroppedCoords", DeclarativeUI::SignatureIndexOf<void(const std::string&, int, int)>,
                   &mFileDroppedCoords);
    RegisterSignal("FileDroppedVoid", DeclarativeUI::SignatureIndexOf<void()>, &mFileDroppedVoid);
    RegisterSignal("MultipleFilesDropped", DeclarativeUI::SignatureIndexOf<void(const std::string&)>,
                   &mMultipleFilesDropped);
}

// The one place that chooses the fill, so that saving, highlighting and restoring touch the same
// one.
FilledDrawable& FileDropTarget::HighlightedFill()
{
    return mUseBackgroundColour ? GetDrawable().mBackground : GetDrawable().mForeground;
}

void FileDropTarget::UpdateAfterChildrenLoading()
{
    SmartComponentOver::UpdateAfterChildrenLoading();
    // Highlight(false) puts back exactly this colour and text, so they are read once the component
    // is loaded and before a drag can change them.
    mSavedColour = HighlightedFill().GetColour();
    mSavedText = GetText();
    // The second test keeps a repeated call from adding another overlay.
    if (!mUseOverlay || mOverlay != nullptr)
        return;
    auto overlay = std::make_unique<DeclarativeUI::SmartComponent>(getName().toStdString() + "_OpenGLOverlay");
    overlay->setBounds(getLocalBounds());
    overlay->SetDrawableContext(GetDrawableContext());
    (mUseBackgroundColour ? overlay->GetDrawable().mBackground : overlay->GetDrawable().mForeground)
        .SetColour(mDragColour);
    overlay->SetText(mDragText);
    overlay->GetDrawable().mText.SetColour(GetDrawable().mText.GetColour());
    // Mouse events pass through to the component below while the overlay is visible.
    overlay->setInterceptsMouseClicks(false, false);
    // The raw pointer is kept for Highlight, while release() below gives up the unique_ptr's
    // ownership to AddNamedChild.
    mOverlay = overlay.get();
    // addChildComponent, unlike addAndMakeVisible, leaves the overlay hidden until Highlight(true)
    // shows it.
    addChildComponent(overlay.get());
    AddNamedChild(overlay.release());
}

void FileDropTarget::Highlight(bool inOn)
{
    if (mOverlay != nullptr)
    {
        // With an overlay the component's own colour and text stay untouched, so there is nothing
        // to restore.
        mOverlay->setVisible(inOn);
        return;
    }
    const juce::Colour colour = inOn ? mDragColour : mSavedColour;
    FilledDrawable& fill = HighlightedFill();
    if (fill.GetColour() != colour)
        fill.SetColour(colour);
    SetText(inOn ? mDragText : mSavedText);
    UpdateLayout();
    repaint();
}

bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& inFiles)
{
    // While a modal component is open, a target outside it that it does not let events through to
    // refuses the drag.
    if (juce::Component* modal = juce::Component::getCurrentlyModalComponent();
        modal != nullptr && !modal->isParentOf(this) && !modal->canModalEventBeSentToComponent(this))
        return false;
    if (!mAcceptFile && !mAcceptFolder)
        return false;
    if (!mAcceptMultiple && inFiles.size() >= 2)
        return false;
    // One unsuitable path refuses the whole drag, so filesDropped does not have to filter the
    // list.
    for (const juce::String& path : inFiles)
    {
        const PathKind kind = KindOf(path);
        if (kind == PathKind::Other)
            return false;
        // Applies when just one of the two kinds is accepted, and then also refuses a missing
        // path. With both accepted the kind is not compared.
        if (mAcceptFile != mAcceptFolder && kind != (mAcceptFile ? PathKind::File : PathKind::Folder))
            return false;
        // The pattern is tested on files and not on folders. regex_match has to cover the full
        // path, which the leading ".*" of a wildcard such as "*.wav" does for the directories.
        if (kind == PathKind::File && mPattern && !std::regex_match(path.toStdString(), *mPattern))
            return false;
    }
    return true;
}

void FileDropTarget::fileDragEnter(const juce::StringArray&, int, int)
{
    Highlight(true);
}

void FileDropTarget::fileDragExit(const juce::StringArray&)
{
    Highlight(false);
}

void FileDropTarget::filesDropped(const juce::StringArray& inFiles, int inX, int inY)
{
    // JUCE may not call fileDragExit after a drop, so the highlight has to be ended here.
    Highlight(false);
    std::string all;
    for (const juce::String& path : inFiles)
    {
        const std::string text = path.toStdString();
        // Dropping "/a.wav" and "/b.wav" sends FileDropped and FileDroppedCoords for the first,
        // then both for the second, then FileDroppedVoid once and MultipleFilesDropped with
        // "/a.wav;/b.wav". A single file sends the last two signals as well.
        mFileDropped(text);
        mFileDroppedCoords(text, inX, inY);
        all += (all.empty() ? "" : ";") + text;
    }
    mFileDroppedVoid();
    mMultipleFilesDropped(all);
}

} // namespace Corvane::JuceCorvaneLib
