// Files the user interface reads through the toolkit: the look-and-feel nodes of the GUI
// documents and the files they include, and pictures (image strips, numbered frames, plain
// picture files such as a bank's picture).

#include "FuzzGuiTargets.h"
#include "FuzzSupport.h"

#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace Corvane::Fuzz
{

// The toolkit's GUI side, once per process, on the fuzzing thread, without a display (pictures
// and fonts need none; an unparsable display name keeps JUCE from connecting to any). It is never
// shut down: at exit its shutdown would run after static objects it deletes were destroyed.
void StartToolkit()
{
    static const bool started = [] {
        setenv("DISPLAY", ":offscreen", 1);
        juce::initialiseJuce_GUI();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        // Included files are found by name in the resources: the scratch folder is searched first.
        Resources::GetInstance()->AddNewResourcesPath(ScratchFolder());
        return true;
    }();
    (void)started;
}

int LookAndFeelXml(const uint8_t* inData, size_t inSize)
{
    StartToolkit();
    // The input is also the file an "xmlfile" child names "lnf_include.xml" (it then includes
    // itself once, which the reader refuses the second time).
    WriteInputFile(inData, inSize, "lnf_include.xml");
    try
    {
        const xml_tools::DocumentPtr document =
            xml_tools::MakeDocumentFromText(std::string(reinterpret_cast<const char*>(inData), inSize), false);
        const xml_tools::Node* root = document->first_node();
        const xml_tools::Node* node = root != nullptr ? root->first_node("lookandfeel") : nullptr;
        if (node == nullptr)
            return 0;
        JuceCorvaneLib::SShared shared;
        // Colour and text constants as a GUI document's constants define them.
        shared.mColourConstants["panel-bg"] = 0xFF202024u;
        shared.mColourConstants["accent"] = 0x80FF8800u;
        shared.mStringConstants["ACCENT"] = "accent";
        // As a component's own look-and-feel (customizable colours only) ...
        try
        {
            JuceCorvaneLib::BaseLookAndFeel component("fuzz component");
            component.InitFromXML(node, shared);
        }
        catch (const std::exception&)
        {
        }
        // ... and as the application's, whose colour nodes may name any colour.
        JuceCorvaneLib::BaseLookAndFeel application("fuzz application");
        std::map<std::string, juce::Colour> colours;
        application.InitFromXML(node, shared, [&](const std::string& inName, const juce::Colour& inColour) {
            colours[inName] = inColour;
        });
        application.ScaleDefaultFont(1.5f);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int ImageFile(const uint8_t* inData, size_t inSize)
{
    using JuceCorvaneLib::CorvaneImageManager;
    StartToolkit();
    CorvaneImageManager* manager = CorvaneImageManager::GetInstance();
    // As a strip: its size from the header, then frames by index (the last one never exists).
    const std::string strip = WriteInputFile(inData, inSize, "input.astr");
    CorvaneImageManager::GetImageFileSize(strip);
    for (const uint32_t index : {1u, 2u, 0xFFFFFFFFu})
        manager->GetImageFromStrip(strip, index);
    // As the third numbered frame of a widget without a strip file, and as a picture of its own.
    const std::string frame = WriteInputFile(inData, inSize, "frame3.png");
    manager->GetImageFromStrip(ScratchFolder() + "/frame.png", 3);
    CorvaneImageManager::GetImageFileSize(frame);
    manager->LoadImage(frame);
    // The next input is read from the same files: nothing decoded from this one stays cached.
    manager->ClearCaches();
    manager->ClearCache();
    return 0;
}

} // namespace Corvane::Fuzz
