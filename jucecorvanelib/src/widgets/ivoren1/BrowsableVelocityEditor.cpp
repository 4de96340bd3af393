/*
 * Connects a velocity curve editor with a menu of preset files on disk. Once the children are
 * loaded, a click on the list button leads to OpenMenu, which rescans the folders, builds one row
 * per preset and handles the choice in an asynchronous callback that loads, saves or deletes.
 * Names and user flags sit in two parallel lists, and a preset is addressed by its position there,
 * so an index holds just until the next rescan. Loading and saving need the curve editor child and
 * return false without it.
 */
#include "jucecorvanelib/src/widgets/ivoren1/BrowsableVelocityEditor.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/SortedFolderEntries.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/ivoren1/VelocityCurvePopupItem.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kExtension = ".vel";

fs::path FolderOf(bool inUser)
{
    return fs::path(BrowsableVelocityEditor::PresetRoot()) / (inUser ? "User" : "Factory");
}

// A name the user gave is one file name inside the user folder.
bool IsPlainName(const std::string& inName)
{
    return !inName.empty() && inName != "." && inName != ".." && inName.find('/') == std::string::npos &&
           inName.find('\\') == std::string::npos;
}
} // namespace

BrowsableVelocityEditor* BrowsableVelocityEditor::Create(const rapidxml::xml_node<char>* inNode,
                                                         const std::string& inName, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto* editor = new BrowsableVelocityEditor(inName);
    // A colour set neither on the node nor in the style becomes transparent black, which differs
    // from the transparent white that OpenMenu reads as "no hover".
    const auto colour = [&](const char* inAttribute) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared).value_or(juce::Colour(0u));
    };
    editor->mBrowserTextColour = colour("browser-text-color");
    editor->mBrowserHoverColour = colour("browser-hover-color");
    return editor;
}

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& inName)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener")
{
}

BrowsableVelocityEditor::~BrowsableVelocityEditor()
{
    // Undoes the AddListener of UpdateAfterChildrenLoading, so the button keeps no pointer to a
    // destroyed editor.
    if (mListButton != nullptr)
        mListButton->RemoveListener(this);
}

std::string BrowsableVelocityEditor::PresetRoot()
{
    return (fs::path(Resources::GetInstance()->GetResourcesFolder()) / "vel_profiles").string();
}

void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    // Null when the child is missing or of another type; the methods that use it test for that.
    mCurveEditor = dynamic_cast<DeprecatedVelocityCurveEditor*>(FindChild(GetTitle() + " Editor", false));
    mListButton = FindChild(GetTitle() + " List Button", false);
    // Fixes the row height as a share of the widget's height at load: 260 pixels give 0.2, so a
    // widget grown to 520 gets rows of 104. The floor of 1 avoids a division by zero.
    mItemHeightScale = 52.0f / float(std::max(getHeight(), 1));
    if (mListButton != nullptr)
        mListButton->AddListener(this);
    RefreshPresetList();
    mCurrentPresetName.clear();
}

void BrowsableVelocityEditor::RefreshPresetList()
{
    // Both lists are cleared and filled together, as entry k of one describes entry k of the
    // other.
    mPresetNames.clear();
    mPresetIsUser.clear();
    for (const bool user : {false, true})
    {
        std::error_code error;
        const fs::path folder = FolderOf(user);
        // A missing folder is skipped without an exception; the user folder may not exist before
        // the first save creates it.
        if (!fs::is_directory(folder, error))
            continue;
        // By name, factory profiles first: the menu's rows never follow the file system's order.
        for (const auto& entry : SortedFolderEntries<fs::directory_iterator>(folder, error))
            if (entry.is_regular_file(error) && entry.path().extension() == kExtension)
            {
                mPresetNames.push_back(entry.path().stem().string());
                mPresetIsUser.push_back(user);
            }
    }
}

bool BrowsableVelocityEditor::LoadProfile(int inIndex)
{
    if (mCurveEditor == nullptr || inIndex < 0 || size_t(inIndex) >= mPresetNames.size())
        return false;
    const std::string& name = mPresetNames[size_t(inIndex)];
    const fs::path file = FolderOf(mPresetIsUser[size_t(inIndex)]) / (name + kExtension);
    std::ifstream stream(file, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    // The parser works inside this buffer and its nodes point into it, so the text must be
    // writable and outlive the document. Declaring it first ensures the latter.
    std::string text = content.str();
    rapidxml::xml_document<char> document;
    try
    {
        document.parse<0>(text.data());
    }
    catch (const rapidxml::parse_error&)
    {
        CLOG("gui", 4, "[BrowsableVelocityEditor] [LoadProfile] cannot read ", file.string());
        return false;
    }
    const rapidxml::xml_node<char>* root = document.first_node("rootnode");
    // A file that did not open yields an empty text, which parses without an error, so the stream
    // has to be tested here as well.
    if (!stream || root == nullptr)
    {
        CLOG("gui", 4, "[BrowsableVelocityEditor] [LoadProfile] cannot read ", file.string());
        return false;
    }
    // The points are gathered and checked before the editor is touched, so a rejected file leaves
    // the current curve as it was.
    std::vector<juce::Point<float>> points;
    for (const auto* point = root->first_node("velocity-curve-point"); point != nullptr;
         point = point->next_sibling("velocity-curve-point"))
    {
        const auto* x = point->first_attribute("x");
        const auto* y = point->first_attribute("y");
        if (x == nullptr || y == nullptr)
            return false;
        // A value that does not start with a number reads as 0.
        points.push_back({std::strtof(x->value(), nullptr), std::strtof(y->value(), nullptr)});
    }
    if (int(points.size()) > mCurveEditor->mMaxPoints)
        throw CException("Velocity curve editor - Trying to load too many points", "LoadProfile", __LINE__);
    // Two points at least: the editor keeps its first and last.
    if (points.size() < 2)
        return false;
    mCurveEditor->RemoveAllPoints();
    // The file counts y upwards and the editor downwards, so a stored 0.25 becomes 0.75. Values
    // outside 0 .. 1 are pulled to the nearer end.
    for (const auto& p : points)
        mCurveEditor->AddPoint(std::clamp(p.x, 0.0f, 1.0f), 1.0f - std::clamp(p.y, 0.0f, 1.0f));
    // A second pass, so that the whole set is in place before a point is constrained.
    for (int i = 0; i < mCurveEditor->GetPointCount(); ++i)
        mCurveEditor->ConstrainPoint(i, mCurveEditor->GetPoint(i).getX(), mCurveEditor->GetPoint(i).getY());
    mCurveEditor->UpdateCurve();
    // Cleared after the point calls, whatever they did to it: OpenMenu marks the loaded row as
    // current just while this flag is false.
    mCurveEditor->mModified = false;
    mCurrentPresetName = name;
    mSelectedPreset = inIndex;
    return true;
}

bool BrowsableVelocityEditor::SaveVelocityCurveFile(const std::string& inName)
{
    if (mCurveEditor == nullptr || !IsPlainName(inName))
        return false;
    std::error_code error;
    const fs::path folder = FolderOf(true);
    // Creates one level only, so the preset root itself must already exist.
    if (!fs::is_directory(folder, error) && !fs::create_directory(folder, error))
        return false;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (int i = 0; i < mCurveEditor->GetPointCount(); ++i)
    {
        const juce::Point<float> values = mCurveEditor->ValuesOf(i);
        // Values in 0 .. 1 make a line of 51 characters, well within the buffer; snprintf would
        // cut a longer one instead of overrunning it.
        char line[96];
        std::snprintf(line, sizeof(line), "\t<velocity-curve-point x=\"%.6f\" y=\"%.6f\"/>\n", double(values.x),
                      double(values.y));
        text += line;
    }
    text += "</rootnode>\n";
    const fs::path file = folder / (inName + kExtension);
    std::string failure;
    if (!WriteFileIfChanged(file.string(), text, &failure))
    {
        CLOG("gui", 4, "[BrowsableVelocityEditor] [SaveVelocityCurveFile] ", failure);
        return false;
    }
    // The lists are not rescanned here. The new preset appears when OpenMenu next refreshes them.
    return true;
}

bool BrowsableVelocityEditor::DeletePreset(int inIndex)
{
    if (inIndex < 0 || size_t(inIndex) >= mPresetNames.size() || !mPresetIsUser[size_t(inIndex)])
        return false;
    std::error_code error;
    // The path is built before the rescan, which replaces the lists. The rescan also runs after a
    // failed removal, so a file already gone leaves the list too.
    const bool removed = fs::remove(FolderOf(true) / (mPresetNames[size_t(inIndex)] + kExtension), error);
    RefreshPresetList();
    return removed;
}

void BrowsableVelocityEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                     const juce::MouseEvent&)
{
    if (inComponent == mListButton && mListButton != nullptr)
        OpenMenu();
}

void BrowsableVelocityEditor::OpenMenu()
{
    if (mListButton == nullptr)
        return;
    // Must come before the rows are counted and built, as their ids are derived from positions in
    // these lists.
    RefreshPresetList();
    // The rows live as long as this showing of the menu: its callback holds them.
    struct Showing
    {
        // Shared by the rows of this menu, so the callback can learn of a delete press whichever
        // row it came from.
        std::shared_ptr<VelocityCurveMenuState> mState = std::make_shared<VelocityCurveMenuState>();
        std::vector<std::unique_ptr<VelocityCurvePopupItem>> mItems;
    };
    // Held by a shared pointer because the menu's callback must be copyable, which a vector of
    // unique pointers is not.
    auto showing = std::make_shared<Showing>();
    juce::PopupMenu menu;
    menu.addSectionHeader("Velocity Curve Presets");
    const ADrawable& button = mListButton->GetDrawable();
    const int itemHeight = int(float(getHeight()) * mItemHeightScale);
    juce::Font icons;
    // Without the icon font the menu still opens, with the default font in its place.
    try
    {
        icons = AFont::GetInstance()->GetFont(kFontIcons);
    }
    catch (const CException& inError)
    {
        CLOG("gui", 4, "[BrowsableVelocityEditor] ", inError.what());
    }
    const int count = int(mPresetNames.size());
    for (int i = 0; i < count; ++i)
    {
        // An edited curve no longer matches its preset, so no row is marked then.
        const bool current = i == mSelectedPreset && mCurveEditor != nullptr && !mCurveEditor->mModified;
        auto item = std::make_unique<VelocityCurvePopupItem>(mPresetNames[size_t(i)], mPresetIsUser[size_t(i)], current,
                                                             showing->mState);
        item->mIconFont = icons;
        item->GetDrawable().SetFont(button.mText.GetFont(), true);
        item->GetDrawable().SetTextColour(button.mText.GetColour());
        item->mSelectedTextColour = mBrowserTextColour;
        // Fully transparent white: no hover colour, and the row does not repaint under the pointer.
        if (mBrowserHoverColour != juce::Colour(0x00FFFFFFu))
        {
            item->mHoverColour = mBrowserHoverColour;
            item->setRepaintsOnMouseActivity(true);
        }
        if (current)
            item->GetDrawable().SetBackgroundColour(VelocityCurvePopupItem::CurrentBackground(mBrowserHoverColour));
        item->setSize(getWidth(), itemHeight);
        // Ids start at 1 because the menu reports 0 when dismissed. With three presets the rows
        // are 1 .. 3 and "Save As" is 4. The menu does not own the row passed by reference, so it
        // is kept in showing.
        menu.addCustomItem(i + 1, *item, item->getWidth(), itemHeight, true, nullptr, ToJuceString(mPresetNames[size_t(i)]));
        showing->mItems.push_back(std::move(item));
    }
    menu.addSeparator();
    menu.addItem(count + 1, "Save As");
    // Becomes null if the editor is deleted while the menu is open.
    const juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mListButton), [self, count, showing](int inResult) {
        if (self == nullptr)
            return;
        // A press on a user preset's delete mark: that preset goes and the menu shows again.
        if (showing->mState->mDeleteRequested)
        {
            // A result that is no user row deletes nothing, yet the menu is still shown again.
            if (inResult >= 1 && inResult <= count && showing->mItems[size_t(inResult - 1)]->IsUser())
                self->DeletePreset(inResult - 1);
            // Posted rather than called directly, so this callback returns before the next menu
            // opens. The editor may vanish in between, hence the second test.
            juce::MessageManager::callAsync([self] {
                if (self != nullptr)
                    self->OpenMenu();
            });
            return;
        }
        // Done before the size test below, so a row that lies beyond a list shortened meanwhile is
        // ignored.
        self->RefreshPresetList();
        if (inResult == 0)
            return;
        if (inResult == count + 1)
            self->AskNameAndSave();
        else if (inResult - 1 < int(self->mPresetNames.size()))
            try
            {
                // Throws for a preset with too many points; it is caught here so that it does not
                // escape into the message loop.
                self->LoadProfile(inResult - 1);
            }
            catch (const CException& inError)
            {
                CLOG("gui", 4, "[BrowsableVelocityEditor] ", inError.what());
            }
    });
}

void BrowsableVelocityEditor::AskNameAndSave()
{
    // Without a dialog function "Save As" does nothing.
    if (!mAskName)
        return;
    const juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    // The dialog may outlive the editor; it is then told that the save failed.
    mAskName(mCurrentPresetName, [self](const std::string& inName) {
        return self != nullptr && self->SaveVelocityCurveFile(inName);
    });
}

} // namespace Corvane::JuceCorvaneLib
