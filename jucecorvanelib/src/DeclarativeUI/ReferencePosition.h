#pragma once
// The placement of a popup next to a reference component of the view (for example under the
// button that opens it), read from the popup's rf- attributes. The owner reads the attributes
// while the popup is built, registers the candidate references once the view exists, chooses one
// by name, places the popup with InitRefPosition (which stores the place as fractions of the
// parent's size) and re-places it with ComputeRefPosition when it opens or is laid out again.
// All coordinates are in the coordinate space of the popup's parent.
// Threads: message thread.

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib
{
class BasicShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

class ReferencePosition
{
public:
    // The alignment code of no alignment: an absolute position ("rf-x", "rf-y"), or the popup's
    // bottom-left corner on the reference's top-left corner when neither is given.
    static constexpr int32_t kAbsolute = 128;

    virtual ~ReferencePosition() = default;

    // Reads the rf- attributes (and their older names, with a warning) from the element, else
    // from its predefined style. Throws CException on a bad alignment.
    void ReadFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                     const std::string& inComponentName, const BasicShared& inShared);
    // Places the component next to the reference and stores the place as fractions of the parent's
    // size in mX and mY; the component itself is not moved. Throws CException when the place does
    // not fit in the parent. Does nothing when the reference is not registered.
    void InitRefPosition(SmartComponent& ioComponent);
    // The aligned place of the component next to the reference, clamped into the parent, in pixels.
    void ComputeRefPosition(SmartComponent& ioComponent);

    // The code of one pair of the alignment text ("TO", "BI", "LO" ...).
    static int32_t ParseAlignmentPair(char inFirst, char inSecond);
    // The attribute found under the new name, else under the old name (logging the old-name
    // warning and setting outOldName), else null.
    static const rapidxml::xml_attribute<char>* FindAttributeOrOldName(
        const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
        const std::string& inComponentName, const rapidxml::xml_attribute<char>* inFound, const char* inOldName,
        const char* inNewName, bool& outOldName);

    // "rf-change-comp-pos": the owner moves the component to the computed place.
    bool mChangeCompPos = true;
    std::unordered_map<std::string, juce::Component*> mReferences;
    std::string mReferenceName;
    int32_t mAlignment = kAbsolute;
    int32_t mPaddingX = 0;
    int32_t mPaddingY = 0;
    // -1 when not given; fractions of the parent's size after InitRefPosition.
    float mX = -1.f;
    float mY = -1.f;
    // The names of the owner's "rf-container-ref" list.
    std::vector<std::string> mContainerRefs;
    // Set by InitRefPosition for an absolute "rf-x" or "rf-y": owners keep the stored fractions.
    bool mFixedPosition = false;
};

// The base of the components that place themselves with a reference position.
class ReferencePositionHandler
{
public:
    virtual ~ReferencePositionHandler() = default;
    // The live position becomes a copy of another's (a combobox placing the window it opens).
    void SetReferencePositionCopy(const ReferencePosition& inPosition) { mReferencePosition = inPosition; }
    const ReferencePosition& GetReferencePosition() const { return mReferencePosition; }

protected:
    ReferencePosition mReferencePosition;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
