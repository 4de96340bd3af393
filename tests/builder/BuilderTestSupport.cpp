#include "tests/builder/BuilderTestSupport.h"

#include "basictools/Resources.h"
#include "tests/uitest/Input.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Corvane::Test
{

namespace
{
class TestController : public JuceCorvaneLib::DeclarativeUI::IParameterController
{
public:
    // Reads and writes the builder's parameter (its own empty one for an unknown id); tells the
    // listener of notified writes and the journal of writes and gestures.
    TestController(uint32_t inId, TestParam* inParam, JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener,
                   std::vector<std::string>& ioJournal)
        : mId(inId), mParamAt(inParam != nullptr ? inParam : &mOwn), mListener(inListener), mJournal(ioJournal)
    {
    }
    uint32_t GetParamId() const override { return mId; }
    // Binds the controller to another parameter (its own empty one for an unknown id).
    void Reassign(uint32_t inId, TestParam* inParam)
    {
        mId = inId;
        mParamAt = inParam != nullptr ? inParam : &mOwn;
    }
    float GetValue() const override
    {
        const size_t n = mParamAt->mValues.size();
        return n > 1 ? float(mParamAt->mIndex) / float(n - 1) : mParamAt->mValue;
    }
    bool IsDiscrete() const override { return !mParamAt->mValues.empty(); }
    bool IsTextData() const override { return mParamAt->mTextData; }
    bool IsLoadingPreset() const override { return mParamAt->mLoadingPreset; }
    int32_t GetDiscreteValueCount() const override { return int32_t(mParamAt->mValues.size()); }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return mParamAt->mName; }
    std::string GetDisplayName() const override { return mParamAt->mName; }
    std::string GetValueText() const override
    {
        return mParamAt->mValues.empty() ? std::string() : mParamAt->mValues[size_t(mParamAt->mIndex)];
    }
    const std::string& GetDescription() const override { return mParamAt->mName; }
    const std::vector<std::string>& GetValueNames() const override { return mParamAt->mValues; }
    uint32_t GetDataSize() const override { return uint32_t(mParamAt->mData.size()); }
    JuceCorvaneLib::DeclarativeUI::DataBlock GetData() const override
    {
        if (mParamAt->mData.empty())
            return {};
        return {reinterpret_cast<const uint8_t*>(mParamAt->mData.data()), uint32_t(mParamAt->mData.size())};
    }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const JuceCorvaneLib::DeclarativeUI::DataBlock& inData, bool inNotify) override
    {
        mParamAt->mData.assign(reinterpret_cast<const char*>(inData.mData), inData.mSize);
        mJournal.push_back("data " + mParamAt->mName);
        if (inNotify && mListener != nullptr)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void SetValue(bool inNotify, float inValue) override
    {
        const size_t n = mParamAt->mValues.size();
        mParamAt->mIndex = n > 1 ? int32_t(inValue * float(n - 1) + 0.5f) : 0;
        mParamAt->mValue = n > 1 ? 0.0f : inValue;
        char text[16];
        std::snprintf(text, sizeof text, "%.3g", double(inValue));
        mJournal.push_back(mParamAt->mName + " " + (n > 1 ? std::to_string(mParamAt->mIndex) : std::string(text)));
        if (inNotify && mListener != nullptr)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    float ToPlain(float inNormalised) const override { return mParamAt->mMin + inNormalised * (mParamAt->mMax - mParamAt->mMin); }
    float ToNormalised(float inPlain) const override
    {
        return mParamAt->mMax != mParamAt->mMin ? (inPlain - mParamAt->mMin) / (mParamAt->mMax - mParamAt->mMin) : inPlain;
    }
    // A straight curve over the parameter's range, with its flags.
    Corvane::MappingTools::MappingVariant GetMapping() const override
    {
        Corvane::MappingTools::MappingVariant mapping;
        mapping.min = mParamAt->mMin;
        mapping.max = mParamAt->mMax;
        mapping.reversed = mParamAt->mReversed;
        mapping.hasOwnRange = mParamAt->mDirect;
        return mapping;
    }
    void BeginGesture() override { mJournal.push_back("begin " + mParamAt->mName); }
    void EndGesture() override { mJournal.push_back("end " + mParamAt->mName); }

private:
    uint32_t mId;
    TestParam mOwn;
    TestParam* mParamAt;
    JuceCorvaneLib::DeclarativeUI::IViewControlled* mListener;
    std::vector<std::string>& mJournal;
};
} // namespace

void TestBuilder::ReassignParameter(JuceCorvaneLib::DeclarativeUI::IParameterController& ioController, uint32_t inParamId)
{
    const auto found = mParams.find(inParamId);
    if (auto* controller = dynamic_cast<TestController*>(&ioController))
        controller->Reassign(inParamId, found == mParams.end() ? nullptr : &found->second);
}

std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController>
TestBuilder::CreateParameterController(uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent*,
                                       JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener)
{
    const auto found = mParams.find(inParamId);
    return std::make_unique<TestController>(inParamId, found == mParams.end() ? nullptr : &found->second, inListener,
                                            mJournal);
}

int32_t TestBuilder::GetParamIdxFromName(const std::string&, const std::string& inName, bool&)
{
    for (const auto& [id, param] : mParams)
        if (param.mName == inName)
            return int32_t(id);
    return -1;
}

void TestBuilder::ShortenDocumentInError(const std::string& inDocument)
{
    const std::string relative = RelativeToResources(inDocument);
    const size_t found = mLastError.find(relative);
    if (found != std::string::npos)
        mLastError.replace(found, relative.size(), std::filesystem::path(inDocument).filename().string());
    // Nor the source line of the refusal, which moves with every edit of its file.
    const size_t location = mLastError.rfind('(');
    if (location != std::string::npos && !mLastError.empty() && mLastError.back() == ')' &&
        mLastError.find(':', location) != std::string::npos)
        mLastError.erase(location);
}

BuilderTest::BuilderTest()
{
    char pattern[] = "/tmp/builder-tests-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("no temporary folder");
    mFolder = pattern;
    Resources::GetInstance()->AddNewResourcesPath(mFolder);
}

BuilderTest::~BuilderTest()
{
    mBuilder.reset();
    mView.reset();
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

std::string BuilderTest::Write(const std::string& inRelative, const std::string& inText)
{
    const std::string path = mFolder + "/" + inRelative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << inText;
    return path;
}

std::string BuilderTest::WritePicture(const std::string& inRelative, juce::Colour inColour, int inWidth, int inHeight)
{
    juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
    image.clear(image.getBounds(), inColour);
    const std::string path = Write(inRelative, "");
    const juce::File file(path);
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out)) << path;
    return path;
}

bool BuilderTest::Build(const std::string& inText, int32_t inSlot, const std::string& inInstrument)
{
    mBuilder.reset();
    mView = std::make_unique<JuceCorvaneLib::DeclarativeUI::SmartComponent>("View Component");
    mView->setSize(mViewSize.x, mViewSize.y);
    mBuilder = std::make_unique<TestBuilder>(mView.get(), inSlot);
    mBuilder->mParams = mParams;
    mBuilder->mPresetManager = mPresetManager;
    mBuilder->mMidiManager = mMidiManager;
    mBuilder->mCustomComponents = mCustomComponents;
    mBuilder->mWithUndo = mWithUndo;
    mBuilder->mSoundDesignMode = mSoundDesignMode;
    mBuilder->GetShared().mSamplesManager = mSamplesManager;
    mBuilder->GetShared().mStandalone = mStandalone;
    mBuilder->GetShared().mHostApplicationCode = mHostCode;
    return mBuilder->BuildUI(Write("gui.xml", inText), inInstrument);
}

std::string BuilderTest::Error() const
{
    // "[XML] Error on parse file <document> : <message>(<source>:<line>)": the message.
    std::string text = mBuilder->GetLastError();
    const size_t colon = text.find(" : ");
    if (colon != std::string::npos)
        text = text.substr(colon + 3);
    const size_t location = text.rfind('(');
    return location == std::string::npos ? text : text.substr(0, location);
}

const char* const kMessagePopupElement = R"(
  <message-popup title="MessagePopup" x="80" y="60" w="240" h="130" bg-color="FF23252B">
    <label title="MessagePopup Title" x="10" y="8" w="220" h="22" text-color="FFFFFFFF"/>
    <label title="MessagePopup Message" x="10" y="38" w="220" h="40" text-color="FFD8DEE9" text-multiline="1"/>
    <label title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC"/>
    <label title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A"/>
  </message-popup>)";

juce::Component* ShowingWindowBesides(const juce::Component* inView)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (juce::Component* c = desktop.getComponent(i); c != inView && c->isShowing())
            return c;
    return nullptr;
}

void BuilderTest::ShowOnScreen()
{
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, std::chrono::seconds(5));
}

std::vector<std::string> BuilderTest::PointerGesture(const std::vector<juce::Point<int>>& inScreenPoints)
{
    const auto move = [](juce::Point<int> inAt) {
        return XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)});
    };
    mBuilder->mJournal.clear();
    EXPECT_TRUE(move(inScreenPoints.front()));
    EXPECT_TRUE(XdoTool({"mousedown", "1"}));
    for (size_t i = 1; i < inScreenPoints.size(); ++i)
    {
        EXPECT_TRUE(move(inScreenPoints[i]));
        UiSession::RunFor(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(XdoTool({"mouseup", "1"}));
    UiSession::RunUntil([] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); },
                        std::chrono::seconds(5));
    UiSession::RunFor(std::chrono::milliseconds(20));
    return mBuilder->mJournal;
}

std::vector<juce::Point<int>> BuilderTest::DragPoints(const juce::Component& inComponent, juce::Point<int> inFrom,
                                                      juce::Point<int> inTo)
{
    std::vector<juce::Point<int>> points;
    for (int step = 0; step <= 8; ++step)
        points.push_back(inComponent.localPointToGlobal(inFrom + (inTo - inFrom) * step / 8));
    return points;
}

JuceCorvaneLib::DeclarativeUI::SmartComponent* BuilderTest::Find(const std::string& inName) const
{
    return mBuilder->GetSharedComponent(inName);
}

} // namespace Corvane::Test
