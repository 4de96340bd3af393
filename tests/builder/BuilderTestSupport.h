#pragma once
// A view builder over files of a private folder, with discrete test parameters.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "tests/uitest/UiSession.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

// A discrete parameter (its value names and its current index), or a continuous one (no names,
// its normalised value).
struct TestParam
{
    std::string mName;
    std::vector<std::string> mValues;
    int32_t mIndex = 0;
    float mValue = 0.0f;
    // The bytes of a data parameter (none: a plain parameter).
    std::string mData;
    // The plain range a continuous parameter's normalised value is scaled into.
    float mMin = 0.0f;
    float mMax = 1.0f;
    // Its value-mapping record's flags: the curve read from the far end, the curve's values used
    // without scaling into the range.
    bool mReversed = false;
    bool mDirect = false;
    // The data parameter holds a text.
    bool mTextData = false;
    // Its controller answers that a preset is being applied.
    bool mLoadingPreset = false;
};

class TestBuilder : public JuceCorvaneLib::UIBuilder
{
public:
    TestBuilder(JuceCorvaneLib::DeclarativeUI::SmartComponent* inView, int32_t inSlot) : UIBuilder(inView, inSlot) {}
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController>
    CreateParameterController(uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                              JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override;
    // The controller then reads and writes the other parameter.
    void ReassignParameter(JuceCorvaneLib::DeclarativeUI::IParameterController& ioController, uint32_t inParamId) override;
    // Parameters by index; the resolver reads their names and the controllers write them.
    std::map<uint32_t, TestParam> mParams;
    // "<name> <index>" for each write, "data <name>" for each data write, "begin <name>" and
    // "end <name>" for the gestures.
    std::vector<std::string> mJournal;
    int32_t GetParamIdxFromName(const std::string& inContext, const std::string& inName, bool& ioFound) override;
    // The last error naming the document by its file name only, without the source location.
    void ShortenDocumentInError(const std::string& inDocument);
    JuceCorvaneLib::IPresetManager* GetPresetManager() const override { return mPresetManager; }
    std::string GetResourcesUrl() const override { return mResourcesUrl; }
    bool IsSoundDesignMode() const override { return mSoundDesignMode; }
    std::string mResourcesUrl;
    bool mSoundDesignMode = false;
    JuceCorvaneLib::IPresetManager* mPresetManager = nullptr;
    // With mWithUndo, an undo history that writes "undo begin <name>" and "undo end" in the journal.
    struct UndoJournal : JuceCorvaneLib::DeclarativeUI::IUndoTransactions
    {
        explicit UndoJournal(std::vector<std::string>& ioJournal) : mJournal(ioJournal) {}
        bool IsTransactionOpen() const override { return mOpen; }
        using IUndoTransactions::BeginTransaction;
        void BeginTransaction(const std::string& inName, bool) override
        {
            mJournal.push_back("undo begin " + inName);
            mOpen = true;
        }
        void EndTransaction() override
        {
            mJournal.push_back("undo end");
            mOpen = false;
        }
        // Kept in order: the steps' names and undo functions.
        void AddFunctionChange(std::function<bool()>, std::function<bool()> inUndo, const std::string& inName) override
        {
            mNames.push_back(inName);
            mUndos.push_back(std::move(inUndo));
        }
        // The undo orders set on the step being recorded.
        void SetReverseUndo(bool inReverse) override { mReverseOrders.push_back(inReverse); }
        std::vector<std::string> mNames;
        std::vector<std::function<bool()>> mUndos;
        std::vector<bool> mReverseOrders;
        std::vector<std::string>& mJournal;
        bool mOpen = false;
    };
    JuceCorvaneLib::DeclarativeUI::IUndoTransactions* GetUndoTransactions() override
    {
        return mWithUndo ? &mUndo : nullptr;
    }
    bool mWithUndo = false;
    UndoJournal mUndo{mJournal};
    JuceCorvaneLib::IMidiAssignmentManager* GetMidiAssignmentManager() const override { return mMidiManager; }
    JuceCorvaneLib::IMidiAssignmentManager* mMidiManager = nullptr;
    // The test's own elements (a widget of a library the builder does not link): the component of
    // an element the factory does not know, or null.
    using CustomComponents = std::function<JuceCorvaneLib::DeclarativeUI::SmartComponent*(
        const rapidxml::xml_node<char>& inNode, const std::string& inTitle)>;
    CustomComponents mCustomComponents;
    JuceCorvaneLib::DeclarativeUI::SmartComponent* CreateCustomComponent(const rapidxml::xml_node<char>& inNode,
                                                                        const std::string& inTitle) override
    {
        return mCustomComponents ? mCustomComponents(inNode, inTitle) : nullptr;
    }
};

// A private folder of GUI files that the resource lookup searches; each test writes its files.
class BuilderTest : public UiTest
{
protected:
    BuilderTest();
    ~BuilderTest() override;
    // Writes the file under the folder; returns its full path.
    std::string Write(const std::string& inRelative, const std::string& inText);
    // Writes a picture of one colour (a PNG file) under the folder; returns its full path.
    std::string WritePicture(const std::string& inRelative, juce::Colour inColour, int inWidth = 8, int inHeight = 8);
    // Builds the text as "gui.xml" into a fresh view of mViewSize (400 x 300), for the slot's instrument
    // (none: the plug-in's own view); the builder's answer.
    bool Build(const std::string& inText, int32_t inSlot = 0, const std::string& inInstrument = {});
    // The message of the last error, without the document and the source location.
    std::string Error() const;
    JuceCorvaneLib::DeclarativeUI::SmartComponent* Find(const std::string& inName) const;
    // Puts the built view on the desktop at (40, 40) and waits until it shows (display tests).
    void ShowOnScreen();
    // With the X server's pointer: a press at the first screen point, moves through the others
    // (each given time to arrive), the release; the builder's journal of what it did.
    std::vector<std::string> PointerGesture(const std::vector<juce::Point<int>>& inScreenPoints);
    // The points of a straight drag in eight steps, from a point of the component to another.
    static std::vector<juce::Point<int>> DragPoints(const juce::Component& inComponent, juce::Point<int> inFrom,
                                                    juce::Point<int> inTo);

    std::string mFolder;
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::SmartComponent> mView;
    std::unique_ptr<TestBuilder> mBuilder;
    std::map<uint32_t, TestParam> mParams;
    // What the builders of Build hand to the preset widgets (none by default).
    JuceCorvaneLib::IPresetManager* mPresetManager = nullptr;
    // What the builders of Build hand to the MIDI assignment widgets (none by default).
    JuceCorvaneLib::IMidiAssignmentManager* mMidiManager = nullptr;
    // Handed to the builders of Build.
    TestBuilder::CustomComponents mCustomComponents;
    // The samples manager the builders of Build give their sample loaders (none by default).
    JuceCorvaneLib::ISamplesManager* mSamplesManager = nullptr;
    bool mWithUndo = false;
    juce::Point<int> mViewSize{400, 300};
    // The sound designer's mode, for the views built by Build.
    bool mSoundDesignMode = false;
    // What the views built by Build are told of where they run.
    bool mStandalone = false;
    int32_t mHostCode = 0;
};

// A view's "MessagePopup" element (title, message, two buttons) for the documents of the tests.
extern const char* const kMessagePopupElement;

// A window of the process other than the view that shows (an open menu's), or null.
juce::Component* ShowingWindowBesides(const juce::Component* inView);

// The object's address as the 8 bytes a text value carries it in (a feedback stream's "address").
template <class Object>
std::string AddressOf(const Object& inObject)
{
    const void* address = &inObject;
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &address, sizeof(address));
    return bytes;
}

} // namespace Corvane::Test
