#pragma once
// A preset library in a temporary folder, indexed by a browser controller behind a preset manager
// that records the loads it is asked for, and a browser page built from a small document over it.

#include "PresetDbTestUtils.h"
#include "tests/builder/BuilderTestSupport.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

class LoadRecordingManager : public JuceCorvaneLib::IPresetManager
{
public:
    LoadRecordingManager() : IPresetManager(nullptr) {}
    bool LoadThroughPresetLoader(const JuceCorvaneLib::PresetLoadRequest& inRequest) override
    {
        mLoadedPaths.push_back(inRequest.path);
        return true;
    }
    void SendPresetNameToController(const std::string& inName) override { mMidiControllers.push_back(inName); }
    bool IsSoundDesignMode() override { return mSoundDesign; }
    bool mSoundDesign = false;
    std::vector<std::string> mLoadedPaths;
    std::vector<std::string> mMidiControllers;   // the hardware controllers chosen by name
};

struct LibrarySpec
{
    std::string bank, name, type, designer;
    std::string subtype = "";
    bool user = false;
};

// Destroyed after the view (a base before BuilderTest): the page lets the controller go first.
struct BrowserLibrary
{
    JuceCorvaneLib::Test::TempFolder mFolder;
    LoadRecordingManager mManager;
    std::string DatabasePath() const { return mFolder.File("db.db3"); }
    // Presets of the product under <folder>/Lumo V/Factory/<bank>/<name> (User/... for a user
    // preset), then the controller that indexes them.
    JuceCorvaneLib::PresetBrowserController& Index(const std::vector<LibrarySpec>& inPresets);
    std::string Sql(const std::string& inQuery) const;
    JuceCorvaneLib::PresetBrowserController* mController = nullptr;
};

// The list style and page document of the tests (400 x 300).
extern const std::string kBrowserPageDocument;
// The page document with the elements added at the end of the page and the connections at the
// start of its actions.
std::string PageDocumentWith(const std::string& inPageElements, const std::string& inConnections = "");
// The page document whose information edits: its name, designer and comment are text boxes.
std::string EditingDocument();
// The view's "TextInputPopup" and "MessagePopup" elements (240 x 130 at 80, 60) of the tests'
// documents.
extern const char* const kViewPopupsElements;
// The save dialog ("PresetSavePopup") the preset toolbars of the tests' documents require.
extern const char* const kPresetSavePopupElement;

class BrowserPageTest : public BrowserLibrary, public BuilderTest
{
protected:
    // The page of the document with the library's presets; null when it does not build.
    JuceCorvaneLib::PresetBrowser* BuildPage(const std::vector<LibrarySpec>& inPresets,
                                             const std::string& inDocument = kBrowserPageDocument);
    // The preset names of the list's rows, in order.
    std::vector<std::string> RowNames() const;
    static const std::vector<LibrarySpec>& SmallLibrary();
    // The centre of a filter panel's shown item, in the view.
    juce::Point<float> ItemCentre(const std::string& inPanel, const std::string& inItem) const;
    JuceCorvaneLib::PresetBrowser* mPage = nullptr;
};

// The page in a window of its own on the private X server (the container of its drags), driven by
// the X server's pointer.
class BrowserPageOnScreen : public BrowserPageTest
{
protected:
    class DragHost : public juce::Component, public JuceCorvaneLib::DragContainer
    {
    };
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    ~BrowserPageOnScreen() override;
    // The built page shown at (40, 40); fails the test when no window comes.
    void Show();
    void MoveTo(juce::Point<int> inScreen);
    // Pressed, moved in steps to the point, released once inOver holds there: a drag as the toolkit
    // sees one.
    void Drag(juce::Point<int> inFrom, juce::Point<int> inTo, const std::function<bool()>& inOver);
    // The centre of the result list's row of that preset, on the screen.
    juce::Point<int> RowOnScreen(const std::string& inName) const;
    DragHost mHost;
};

} // namespace Corvane::Test
