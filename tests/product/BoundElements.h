#pragma once
// Elements bound to the product's parameters as the editor binds them: the build context that
// resolves parameter names through the product's controller, and an element finished as the
// view's builder finishes it and shown in a window of its own.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorGuiParamController.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace ProductTest
{

// The moment the undo history takes changes: it refuses them for 3 s after start-up cleared it.
inline std::chrono::steady_clock::time_point UndoHistoryOpens()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(3100);
}

// Runs the message loop until the undo history takes changes, what a gesture that makes a step
// needs: it refuses them for 3 s after the start's state cleared it (a start that ends late on a
// loaded machine), within a step's window of the last one and while it applies a step.
inline bool UndoHistoryOpen(Corvane::VodizivUdo::UndoSystem& inUndo)
{
    return Corvane::Test::UiSession::RunUntil([&] { return inUndo.AcceptsChangesNow(); }, std::chrono::seconds(20));
}

// The build context of the editor's elements: parameters by name from the product's controller,
// their controllers from the editor's generator, MIDI assignments from the controller's
// configuration.
struct EditorBinding
{
    explicit EditorBinding(ProductInProcess& inProduct)
        : mGenerator(inProduct.mController), mMidiAssignments(*inProduct.mController)
    {
        mShared.mParamControllerGenerator = &mGenerator;
        mShared.mMidiAssignmentLookup = &mMidiAssignments;
        mShared.mParamResolver = [&inProduct](const std::string&, const std::string& inName, bool&) {
            const auto id = inProduct.mController->GetParamIdFromName(inName);
            return id.has_value() ? int32_t(*id) : -1;
        };
    }

    Corvane::VodizivUdo::VuvorGuiParamControllerGenerator mGenerator;
    Corvane::VodizivUdo::ControllerMidiAssignmentLookup mMidiAssignments;
    Corvane::JuceCorvaneLib::SShared mShared;
};

// The text of an element's XML and its parsed document: they live as long as the element.
struct ElementXml
{
    const rapidxml::xml_node<char>& Parse(const char* inXml)
    {
        mText = inXml;
        mDocument.parse<0>(mText.data());
        return *mDocument.first_node();
    }

    std::string mText;
    rapidxml::xml_document<char> mDocument;
};

// A created element finished as the view's builder finishes it (its attributes read, its children
// loaded), shown in a window of its own at inPlace.
template <class Element>
void ShowBuilt(Element& ioElement, const rapidxml::xml_node<char>& inNode, Corvane::JuceCorvaneLib::SShared& ioShared,
               juce::Rectangle<int> inPlace)
{
    ioElement.setBounds(0, 0, inPlace.getWidth(), inPlace.getHeight());
    ioElement.InitFromXML(&inNode, ioShared);
    ioElement.setBounds(0, 0, inPlace.getWidth(), inPlace.getHeight());
    ioElement.UpdateAfterChildrenLoading();
    ioElement.addToDesktop(0);
    ioElement.setTopLeftPosition(inPlace.getPosition());
    ioElement.setVisible(true);
}

} // namespace ProductTest
