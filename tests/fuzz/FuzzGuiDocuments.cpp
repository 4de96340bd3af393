// GUI documents the builder reads from a skin or a user's folder: the document built into a view
// with the element factory, its includes found among the resources (the input is also the file
// "ui_include.xml" a document may include, and the skin file the builder reads first), the view
// then destroyed.

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include <filesystem>
#include <map>
#include <memory>

namespace Corvane::Fuzz
{
namespace
{
using namespace JuceCorvaneLib;
using namespace JuceCorvaneLib::DeclarativeUI;

// A continuous parameter "P<id>" holding its value, as every parameter the document names.
class FuzzController : public IParameterController
{
public:
    explicit FuzzController(uint32_t inId) : mId(inId), mName("P" + std::to_string(inId)) {}
    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return mValue; }
    bool IsDiscrete() const override { return false; }
    int32_t GetDiscreteValueCount() const override { return 0; }
    float GetDefaultValue() const override { return 0.5f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return mName; }
    std::string GetDisplayName() const override { return mName; }
    std::string GetValueText() const override { return std::to_string(mValue); }
    const std::string& GetDescription() const override { return mName; }
    const std::vector<std::string>& GetValueNames() const override { return mValueNames; }
    uint32_t GetDataSize() const override { return 0; }
    bool IsMidiAssignable() const override { return true; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock&, bool) override {}
    void SetValue(bool, float inValue) override { mValue = inValue; }
    void BeginGesture() override {}
    void EndGesture() override {}

private:
    uint32_t mId;
    std::string mName;
    std::vector<std::string> mValueNames;
    float mValue = 0.5f;
};

// The builder with parameters named by their numbers, or "P<number>".
class FuzzBuilder : public UIBuilder
{
public:
    using UIBuilder::UIBuilder;
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inParamId, SmartComponent*,
                                                                    IViewControlled*) override
    {
        return std::make_unique<FuzzController>(inParamId);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    int32_t GetParamIdxFromName(const std::string&, const std::string& inName, bool& ioFound) override
    {
        const std::string digits = !inName.empty() && inName[0] == 'P' ? inName.substr(1) : inName;
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        {
            ioFound = false;
            return -1;
        }
        ioFound = true;
        return std::stoi(digits);
    }
};
} // namespace

int UiDocument(const uint8_t* inData, size_t inSize)
{
    StartToolkit();
    const std::string path = WriteInputFile(inData, inSize, "ui_document.xml");
    WriteInputFile(inData, inSize, "ui_include.xml");
    // And the one skin the builder finds among the resources.
    std::error_code ignored;
    std::filesystem::create_directories(ScratchFolder() + "/gui_xml/skins", ignored);
    WriteInputFile(inData, inSize, "gui_xml/skins/fuzz.xml");
    try
    {
        SmartComponent view("View Component");
        view.setSize(400, 300);
        FuzzBuilder builder(&view, 0);
        builder.BuildUI(path, {});
        view.setSize(600, 450); // the built tree laid out again at another size
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
