#include "jucecorvanelib/src/tools/TutoEditor/TutoStep.h"

#include "basictools/Log.h"

#include <cmath>
#include <set>
#include <string_view>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;
using Document = rapidxml::xml_document<char>;

const std::string kSlotNames[] = {"SwitchOn", "SwitchOff"};

std::string Value(const Attribute* inAttribute)
{
    return inAttribute == nullptr ? std::string() : std::string(inAttribute->value(), inAttribute->value_size());
}

std::vector<std::string> Split(const std::string& inText)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = inText.find(';'); at != std::string::npos; at = inText.find(';', from))
    {
        parts.push_back(inText.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(inText.substr(from));
    return parts;
}

std::string Join(const std::vector<std::string>& inNames)
{
    std::string text;
    for (const std::string& name : inNames)
        if (!name.empty())
            text += (text.empty() ? "" : ";") + name;
    return text;
}

OtherAttributes Others(const Node& inNode, std::initializer_list<std::string_view> inEdited)
{
    OtherAttributes others;
    for (const Attribute* a = inNode.first_attribute(); a != nullptr; a = a->next_attribute())
    {
        const std::string_view name(a->name(), a->name_size());
        bool edited = false;
        for (const std::string_view e : inEdited)
            edited = edited || e == name;
        if (!edited)
            others.emplace_back(std::string(name), Value(a));
    }
    return others;
}

Node* AddChild(Document& ioDocument, Node& ioParent, const char* inName)
{
    Node* child = ioDocument.allocate_node(rapidxml::node_element, ioDocument.allocate_string(inName));
    ioParent.append_node(child);
    return child;
}

void AddAttribute(Document& ioDocument, Node& ioNode, const std::string& inName, const std::string& inValue)
{
    ioNode.append_attribute(ioDocument.allocate_attribute(ioDocument.allocate_string(inName.c_str()),
                                                          ioDocument.allocate_string(inValue.c_str(), inValue.size() + 1),
                                                          0, inValue.size()));
}

void AddOthers(Document& ioDocument, Node& ioNode, const OtherAttributes& inOthers)
{
    for (const auto& [name, value] : inOthers)
        AddAttribute(ioDocument, ioNode, name, value);
}

void RemoveChildren(Node& ioNode, const char* inName)
{
    while (Node* child = ioNode.first_node(inName))
        ioNode.remove_node(child);
}

// "components" or "listeners": an existing attribute takes the text even when empty; a missing
// one is added only for a text, before the first "text" attribute.
void SetNameList(Document& ioDocument, Node& ioNode, const char* inName, const std::string& inText)
{
    if (Attribute* existing = ioNode.first_attribute(inName))
    {
        existing->value(ioDocument.allocate_string(inText.c_str(), inText.size() + 1), inText.size());
        return;
    }
    if (inText.empty())
        return;
    Attribute* added = ioDocument.allocate_attribute(ioDocument.allocate_string(inName),
                                                     ioDocument.allocate_string(inText.c_str(), inText.size() + 1), 0,
                                                     inText.size());
    if (Attribute* text = ioNode.first_attribute("text"))
        ioNode.insert_attribute(text, added);
    else
        ioNode.append_attribute(added);
}
} // namespace

const std::string* SlotName(int inId)
{
    return inId == 1 || inId == 2 ? &kSlotNames[inId - 1] : nullptr;
}

int SlotId(const std::string& inName)
{
    return inName == kSlotNames[0] ? 1 : inName == kSlotNames[1] ? 2 : 0;
}

StepController::StepController(int inIndex, Node* inScreen, TutoZoneSelection* inZoneSelection)
{
    Node& screen = *inScreen;
    mListeners = Split(Value(screen.first_attribute("listeners")));
    mComponents = Split(Value(screen.first_attribute("components")));
    if (screen.first_attribute("listeners") == nullptr)
        mListeners.clear();
    if (screen.first_attribute("components") == nullptr)
        mComponents.clear();
    if (const Attribute* focus = screen.first_attribute("focus"))
    {
        const Attribute* cond = screen.first_attribute("cond");
        if (cond == nullptr)
            mComponents = Split(Value(focus));
        else if (cond->value_size() != 0)
            mListeners = Split(Value(focus));
    }
    if (Attribute* text = screen.first_attribute("text"))
    {
        mSubsteps.push_back({Value(text), int(Tutorials::TextKind::Body), {}});
        screen.remove_attribute(text);
    }
    mTitle = Value(screen.first_attribute("title"));
    mPreset = Value(screen.first_attribute("preset"));
    for (Node* body = screen.first_node("body"); body != nullptr; body = body->next_sibling("body"))
    {
        const Attribute* style = body->first_attribute("style");
        if (style == nullptr)
            continue;
        const auto kind = Tutorials::TextKindFromName(Value(style));
        if (!kind)
        {
            CLOG_WARNING("gui", "[StepController::StepController] Style not found : ", Value(style));
            continue;
        }
        const char* source = *kind == Tutorials::TextKind::Image ? "path" : "text";
        if (const Attribute* text = body->first_attribute(source))
            mSubsteps.push_back({Value(text), int(*kind), Others(*body, {"style", "text", "path"})});
    }
    for (Node* element = screen.first_node("zone"); element != nullptr; element = element->next_sibling("zone"))
    {
        const Attribute *x = element->first_attribute("x"), *y = element->first_attribute("y");
        const Attribute *w = element->first_attribute("w"), *h = element->first_attribute("h");
        if (x == nullptr || y == nullptr || w == nullptr || h == nullptr)
            continue;
        TutoZone zone;
        zone.bounds = {std::stoi(Value(x)), std::stoi(Value(y)), std::stoi(Value(w)), std::stoi(Value(h))};
        zone.id = Value(element->first_attribute("id"));
        if (const Attribute* parent = element->first_attribute("parent"))
        {
            zone.parent = Value(parent);
            if (const Attribute* offset = element->first_attribute("offset-y"))
                zone.offsetY = std::stoi(Value(offset));
        }
        zone.otherAttributes = Others(*element, {"x", "y", "w", "h", "id", "parent", "offset-y"});
        mZones.push_back(std::move(zone));
    }
    mZoneSelection = inZoneSelection;
    const float scale = GetScale();
    for (TutoZone& zone : mZones)
        zone.scaledBounds = TutoZoneSelection::ScaleBounds(zone.bounds, scale);
    for (Node* signal = screen.first_node("signal"); signal != nullptr; signal = signal->next_sibling("signal"))
    {
        const Attribute *slot = signal->first_attribute("slot"), *dest = signal->first_attribute("dest");
        if (slot == nullptr || dest == nullptr)
            continue;
        if (const int id = SlotId(Value(slot)); id != 0)
        {
            mSignals[Value(dest)] = id;
            mSignalOther[Value(dest)] = Others(*signal, {"dest", "slot", "value"});
        }
        else
            CLOG_WARNING("gui", "[StepController::StepController] slot not found : ", Value(slot));
    }
    mIndex = inIndex;
    mScreenNode = inScreen;
}

float StepController::GetScale() const
{
    // A step whose layer has gone keeps the design units as they are.
    return mZoneSelection != nullptr ? mZoneSelection->GetScale() : 1.0f;
}

void StepController::WriteComponentsAndListeners(Document& ioDocument) const
{
    if (mScreenNode == nullptr)
        return;
    Node& screen = *mScreenNode;
    if (Attribute* focus = screen.first_attribute("focus"))
        screen.remove_attribute(focus);
    SetNameList(ioDocument, screen, "components", Join(mComponents));
    SetNameList(ioDocument, screen, "listeners", Join(mListeners));

    RemoveChildren(screen, "signal");
    for (const auto& [dest, id] : mSignals)
    {
        const std::string* slot = SlotName(id);
        if (slot == nullptr)
        {
            CLOG_WARNING("gui", "[StepController::WriteComponentsAndListeners] Slot not found : ", id);
            continue;
        }
        Node& signal = *AddChild(ioDocument, screen, "signal");
        AddAttribute(ioDocument, signal, "dest", dest);
        AddAttribute(ioDocument, signal, "slot", *slot);
        AddAttribute(ioDocument, signal, "value", "1");
        if (const auto others = mSignalOther.find(dest); others != mSignalOther.end())
            AddOthers(ioDocument, signal, others->second);
    }

    RemoveChildren(screen, "body");
    for (const Substep& substep : mSubsteps)
    {
        if (substep.mStyle < 0 || substep.mStyle >= Tutorials::kTextKindCount)
        {
            CLOG_WARNING("gui", "[StepController::WriteComponentsAndListeners] Style not found : ", substep.mStyle);
            continue;
        }
        const auto kind = Tutorials::TextKind(substep.mStyle);
        Node& body = *AddChild(ioDocument, screen, "body");
        AddAttribute(ioDocument, body, kind == Tutorials::TextKind::Image ? "path" : "text", substep.mText);
        AddAttribute(ioDocument, body, "style", std::string(Tutorials::TextKindName(kind)));
        AddOthers(ioDocument, body, substep.mOther);
    }

    RemoveChildren(screen, "zone");
    const float inverse = 1.0f / GetScale();
    for (const TutoZone& zone : mZones)
    {
        Node& element = *AddChild(ioDocument, screen, "zone");
        const auto& r = zone.scaledBounds;
        for (const auto& [name, value] : {std::pair{"x", r.x}, std::pair{"y", r.y}, std::pair{"w", r.w}, std::pair{"h", r.h}})
            AddAttribute(ioDocument, element, name, std::to_string(int(float(value) * inverse)));
        AddAttribute(ioDocument, element, "id", zone.id);
        std::string parent = zone.parentComponent != nullptr ? zone.parentComponent->getName().toStdString() : zone.parent;
        if (!parent.empty())
        {
            AddAttribute(ioDocument, element, "parent", parent);
            AddAttribute(ioDocument, element, "offset-y", std::to_string(zone.offsetY));
        }
        AddOthers(ioDocument, element, zone.otherAttributes);
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
