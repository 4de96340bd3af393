#pragma once
// An editor for display tests: a base view that builds a GUI document into a fresh root view and
// builder at each rebuild, as the plug-in's editor does.

#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "tests/builder/BuilderTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

// A view, its popups and a styled panel, 400 x 300.
extern const char* const kPopupsDocument;

class TestEditor : public JuceCorvaneLib::BaseView
{
public:
    // inMakeView: the root view of each build (a plain ViewComp by default); inParams: the
    // parameters of each build's builder; inCustom: the test's own elements.
    explicit TestEditor(std::string inGuiPath,
                        std::function<std::unique_ptr<JuceCorvaneLib::ViewComp>()> inMakeView = {},
                        std::map<uint32_t, TestParam> inParams = {}, TestBuilder::CustomComponents inCustom = {});
    ~TestEditor() override;

    // Builds the document again into a new view and builder and makes its OpenGL context when asked.
    void Rebuild() override;

    bool mWithOpenGL = false;
    int mRebuilds = 0;
    std::unique_ptr<JuceCorvaneLib::ViewComp> mView;
    std::unique_ptr<TestBuilder> mTestBuilder;

private:
    std::string mGuiPath;
    std::map<uint32_t, TestParam> mParams;
    std::function<std::unique_ptr<JuceCorvaneLib::ViewComp>()> mMakeView;
    TestBuilder::CustomComponents mCustom;
};

// Editors of one GUI document written to a private folder, each on the desktop at its position,
// drawing through the view's OpenGL context or painting in software (display tests that compare
// the two paths).
class EditorPathsTest : public DisplayTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the document the editors build.
    void WriteGui(const std::string& inDocument);
    TestEditor& OpenEditor(const std::map<uint32_t, TestParam>& inParams, bool inOpenGL, juce::Point<int> inAt);
    // The screen of the editor once its OpenGL pass has drawn a frame asked for now.
    static juce::Image ScreenAfterFrame(TestEditor& inEditor);

    std::string mFolder;
    std::vector<std::unique_ptr<TestEditor>> mEditors;
};

} // namespace Corvane::Test
