// Files of the user's folders that the widgets read: a local preset (an envelope shape) loaded into
// its target's parameters, and a folder of samples listed by the sample browser, whose file names
// may hold any bytes.

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"
#include "jucecorvanelib/src/actions/LocalPresetManagerAction.h"
#include "tests/widgets/FakeParameterBank.h"

#include <rapidxml/rapidxml.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

namespace Corvane::Fuzz
{
namespace
{
namespace fs = std::filesystem;
using namespace JuceCorvaneLib;

// A fresh empty folder under the scratch folder.
fs::path EmptyFolder(const std::string& inName)
{
    const fs::path folder = fs::path(ScratchFolder()) / inName;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    return folder;
}

template <class Make>
auto FromXml(std::string inXml, Make&& inMake)
{
    rapidxml::xml_document<char> document;
    document.parse<0>(inXml.data());
    return inMake(document.first_node());
}

} // namespace

int LocalPreset(const uint8_t* inData, size_t inSize)
{
    StartToolkit();
    // The preset folder of the target: <parent of the resources>/resources/shapes/User/.
    const fs::path resources = EmptyFolder("local_preset") / "resources";
    fs::create_directories(resources / "shapes" / "User");
    std::ofstream(resources / "shapes" / "User" / "input.shape", std::ios::binary)
        .write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    Test::FakeParameterBank bank;
    bank.mData[50] = std::string(16, '\0');   // the preset's name
    bank.mData[60] = std::string(8, '\0');    // a data parameter of the shape
    SShared shared;
    shared.mResourcesFolder = (resources / "").string();
    shared.mParamControllerGenerator = &bank;
    shared.mParamResolver = [](const std::string&, const std::string& inName, bool& ioFound) {
        const int32_t id = inName == "Name" ? 50 : inName == "Blob" ? 60 : std::atoi(inName.c_str() + 1);
        ioFound = id > 0;
        return ioFound ? id : -1;
    };
    try
    {
        std::unique_ptr<LocalPresetManagerAction> manager(FromXml(
            R"(<localpresetmanager extension="shape" path="shapes">
                 <controlled-block preset-name-param="Name"><controlled param="P1"/><controlled param="P2"/>
                   <controlled param="P3"/><controlled param="Blob"/></controlled-block></localpresetmanager>)",
            [&](const rapidxml::xml_node<char>* inNode) {
                return LocalPresetManagerAction::Create(inNode, "Fuzz Local Presets", shared);
            }));
        manager->RefreshPresetLists();
        if (manager->GetPresetCount() > 0)
            manager->LoadPreset(0, 0);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int SampleFolder(const uint8_t* inData, size_t inSize)
{
    StartToolkit();
    // Each line of the input names a file (a '/' in it becomes '_'); every other one takes the
    // extension the list shows, so that most of them are listed.
    const fs::path folder = EmptyFolder("sample_folder");
    const std::string input(reinterpret_cast<const char*>(inData), inSize);
    size_t start = 0;
    for (int line = 0; start <= input.size() && line < 16; ++line)
    {
        const size_t end = std::min(input.find('\n', start), input.size());
        std::string name = input.substr(start, std::min<size_t>(end - start, 200));
        start = end + 1;
        for (char& c : name)
            if (c == '/' || c == '\0')
                c = '_';
        if (line % 2 == 0)
            name += ".wav";
        if (name.empty() || name == "." || name == "..")
            continue;
        std::ofstream(folder / name) << "RIFF";
    }
    try
    {
        SShared shared;
        std::unique_ptr<NewSampleList> list(FromXml(
            R"(<newsamplelist title="Fuzz_SampleList" x="0" y="0" w="220" h="250" wildcard="*.wav;*.aif"/>)",
            [&](const rapidxml::xml_node<char>* inNode) { return NewSampleList::Create(inNode, "Fuzz_SampleList", shared); }));
        list->setSize(220, 250);
        list->SetFolder(folder.string(), true, false, true);
        list->LayoutItems();
        juce::Image picture(juce::Image::ARGB, 220, 250, true);
        juce::Graphics g(picture);
        list->paintEntireComponent(g, false);
        if (list->GetItemCount() > 1)
            list->SelectByName(list->GetItem(1)->GetText(), false);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
