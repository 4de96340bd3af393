// The file drop target ("filedroptarget") built from small documents, driven through the
// toolkit's drag-and-drop calls as the operating system's drags reach it: which items it would
// take, its look while a drag hovers, and the signals of a drop.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/widgets/FileDropTarget.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Writes each signal it hears as one line of text into a single list, so a test can compare the
// order across different signals as well as their arguments. The slots capture this, so the object
// must stay at its address while it is connected.
class Heard : public DeclarativeUI::Slots
{
public:
    Heard()
    {
        RegisterSlot<void(const std::string&)>("Path", DeclarativeUI::e_void_string,
                                               [this](const std::string& inPath) { mHeard.push_back("path " + inPath); });
        RegisterSlot<void(const std::string&, int, int)>(
            "At", DeclarativeUI::e_void_string_int_int, [this](const std::string& inPath, int inX, int inY) {
                mHeard.push_back("at " + inPath + " " + std::to_string(inX) + "," + std::to_string(inY));
            });
        RegisterSlot<void()>("Dropped", DeclarativeUI::e_void_void, [this] { mHeard.push_back("dropped"); });
        RegisterSlot<void(const std::string&)>("All", DeclarativeUI::e_void_string,
                                               [this](const std::string& inPaths) { mHeard.push_back("all " + inPaths); });
    }
    std::vector<std::string> mHeard;
};

class FileDropTargetElement : public Corvane::Test::BuilderTest
{
protected:
    FileDropTargetElement()
    {
        // The files exist on disk because the target refuses an absent path, as the missing.wav
        // row expects. The upper case, the second extension and the folder name with a plus, a
        // space and brackets put the name matching to the test.
        for (const char* file : {"SAMPLE.WAV", "sample.wav.txt", "loop.aif", "a+b (1)/my-sample.wav"})
            Touch(file);
        std::filesystem::create_directories(Path("folder"));
    }
    void Touch(const std::string& inRelative)
    {
        // The parent folders come first, since an ofstream does not create them and would fail
        // silently.
        std::filesystem::create_directories(std::filesystem::path(Path(inRelative)).parent_path());
        std::ofstream(Path(inRelative)) << "x";
    }
    std::string Path(const std::string& inRelative) const { return mFolder + "/drops/" + inRelative; }
    juce::StringArray Paths(std::initializer_list<const char*> inRelative) const
    {
        juce::StringArray paths;
        for (const char* relative : inRelative)
            paths.add(Path(relative));
        return paths;
    }
    // Null stands for a failed build as well as for an element of another type, so callers print
    // Error() beside the check.
    FileDropTarget* BuildTarget(const std::string& inAttributes)
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><filedroptarget title="Drop" x="20" y="20" w="200" h="80" )"
                   R"(bg-color="FF1E222A" fg-color="00000000" text="Drop a sample" text-color="FFE6E9EF" text-fontsize="14" )" +
                   inAttributes + "/></components></rootnode>"))
            return nullptr;
        return dynamic_cast<FileDropTarget*>(Find("Drop"));
    }
};

} // namespace

TEST_F(FileDropTargetElement, TakesTheKindsCountsAndNamesItsAttributesAllow)
{
    struct Row
    {
        const char* mAttributes;
        juce::StringArray mPaths;
        bool mTaken;
    };
    // Without attributes one existing file is taken, an empty list too, while a folder or several
    // items are refused. A wildcard must fit the whole name, ignoring case: *.wav takes SAMPLE.WAV
    // but not sample.wav.txt. It does not hold back an accepted folder, and in a multiple drag one
    // item that does not fit refuses the lot.
    const std::vector<Row> rows = {
        {"", Paths({"SAMPLE.WAV"}), true},
        {"", Paths({"folder"}), false},
        {"", Paths({"SAMPLE.WAV", "loop.aif"}), false},
        {"", Paths({"missing.wav"}), false},
        {"", {}, true},
        {R"(accept-folder="true" accept-file="false")", Paths({"folder"}), true},
        {R"(accept-folder="true" accept-file="false")", Paths({"SAMPLE.WAV"}), false},
        {R"(accept-folder="true" wildcard="*.wav")", Paths({"folder"}), true},
        {R"(accept-file="false")", Paths({"SAMPLE.WAV"}), false},
        {R"(wildcard="*.wav")", Paths({"SAMPLE.WAV"}), true},
        {R"(wildcard="*.wav")", Paths({"sample.wav.txt"}), false},
        {R"(wildcard="*.wav")", Paths({"a+b (1)/my-sample.wav"}), true},
        {R"(wildcard="*.wav;*.aif")", Paths({"loop.aif"}), true},
        {R"x(regex=".*\.(wav|aif)")x", Paths({"loop.aif"}), true},
        {R"x(regex=".*\.(wav|aif)")x", Paths({"sample.wav.txt"}), false},
        {R"(accept-multiple="true" wildcard="*.wav;*.aif")", Paths({"SAMPLE.WAV", "loop.aif"}), true},
        {R"(accept-multiple="true" wildcard="*.wav")", Paths({"SAMPLE.WAV", "loop.aif"}), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.mAttributes) + " " + row.mPaths.joinIntoString(";").toStdString());
        // Every row builds the element anew, so the attributes of one row cannot carry over into
        // the next.
        FileDropTarget* target = BuildTarget(row.mAttributes);
        ASSERT_NE(target, nullptr) << Error();
        EXPECT_EQ(target->isInterestedInFileDrag(row.mPaths), row.mTaken);
    }
    // The semicolon separates alternatives and becomes |, * becomes .* and ? becomes a dot, while
    // dots, brackets and the plus are escaped to stand for themselves: a?(b)+ gives a.\(b\)\+.
    EXPECT_EQ(FileDropTarget::WildcardToRegex("*.wav;a?(b)+"), R"(.*\.wav|a.\(b\)\+)");
}

TEST_F(FileDropTargetElement, APatternAndARegexOrABadRegexFailTheElement)
{
    EXPECT_FALSE(BuildTarget(R"(wildcard="*.wav" regex=".*")"));
    EXPECT_NE(Error().find("filedroptarget: pattern and regex are mutually exclusive."), std::string::npos) << Error();
    EXPECT_FALSE(BuildTarget(R"(regex="(wav")"));
    // The bracket is never closed, so the pattern cannot compile. The comparison stops at the
    // colon and leaves open what follows it.
    EXPECT_NE(Error().find("Bad regex in filedroptarget: \"(wav\" : "), std::string::npos) << Error();
}

TEST_F(FileDropTargetElement, ADragShowsTheDragLookAndADropTellsEveryPath)
{
    FileDropTarget* target =
        BuildTarget(R"(accept-multiple="true" fg-color-drag="806FB7FF" drag-text="Drop to load")");
    ASSERT_NE(target, nullptr) << Error();
    Heard heard;
    // A failed connection ends the test here, since the list compared at the end would otherwise
    // just lack entries.
    for (const auto& [signal, slot] : std::vector<std::pair<const char*, const char*>>{
             {"FileDropped", "Path"}, {"FileDroppedCoords", "At"}, {"FileDroppedVoid", "Dropped"},
             {"MultipleFilesDropped", "All"}})
        ASSERT_TRUE(DeclarativeUI::SignalConnector(*target, heard).Connect(signal, slot)) << signal;
    // Rendered before any drag, as the reference that the look after fileDragExit must equal with
    // no differing pixel.
    const juce::Image idle = Corvane::Test::RenderComponent(*target);
    const juce::StringArray paths = Paths({"SAMPLE.WAV", "loop.aif", "a+b (1)/my-sample.wav"});
    ASSERT_TRUE(target->isInterestedInFileDrag(paths));
    target->fileDragEnter(paths, 10, 10);
    EXPECT_EQ(target->GetText(), "Drop to load");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*target), "builder", "file-drop-hover"));
    // A drag that leaves gives the look back exactly.
    target->fileDragExit(paths);
    EXPECT_EQ(target->GetText(), "Drop a sample");
    EXPECT_EQ(Corvane::Test::ComparePictures(Corvane::Test::RenderComponent(*target), idle, 0).mDifferingPixels, 0);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(idle, "builder", "file-drop-idle"));

    // Entering again brings the drag look back, so the text check after the drop shows that
    // filesDropped restores it without a fileDragExit.
    target->fileDragEnter(paths, 10, 10);
    target->filesDropped(paths, 30, 40);
    EXPECT_EQ(target->GetText(), "Drop a sample");
    const std::string a = Path("SAMPLE.WAV"), b = Path("loop.aif"), c = Path("a+b (1)/my-sample.wav");
    // For each path, in the order of the drag, FileDropped comes before FileDroppedCoords, and all
    // three paths carry the same 30,40. The void signal and the list joined by semicolons follow
    // once each, so three files give 3 * 2 + 2 = 8 entries.
    EXPECT_EQ(heard.mHeard, (std::vector<std::string>{"path " + a, "at " + a + " 30,40", "path " + b,
                                                      "at " + b + " 30,40", "path " + c, "at " + c + " 30,40",
                                                      "dropped", "all " + a + ";" + b + ";" + c}));
}

TEST_F(FileDropTargetElement, AnOverlayShowsTheDragInsteadOfTheTarget)
{
    FileDropTarget* target = BuildTarget(R"(use-opengl-overlay="1" fg-color-drag="806FB7FF" drag-text="Drop")");
    ASSERT_NE(target, nullptr) << Error();
    DeclarativeUI::SmartComponent* overlay = target->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay's name is the element's title, Drop, with a fixed suffix.
    EXPECT_EQ(overlay->getName(), "Drop_OpenGLOverlay");
    EXPECT_FALSE(overlay->isVisible());
    const juce::StringArray paths = Paths({"SAMPLE.WAV"});
    target->fileDragEnter(paths, 0, 0);
    EXPECT_TRUE(overlay->isVisible());
    // The drag text is Drop, yet the target keeps its idle text: with an overlay, a drag changes
    // the overlay's visibility and not the target's label.
    EXPECT_EQ(target->GetText(), "Drop a sample");
    target->filesDropped(paths, 0, 0);
    EXPECT_FALSE(overlay->isVisible());
}
