/*
 * Turns alignment texts such as "TO" or "CRO" into a bit code, and that code with the bounds of a
 * reference component into a place inside the parent. ReadFromXML fills the alignment, paddings
 * and coordinates. InitRefPosition then needs these and the registered references: it works in
 * pixels, from the given coordinates or through ComputeRefPosition, checks the fit and leaves
 * fractions in mX and mY. ComputeRefPosition called alone leaves pixels in the same two fields, so
 * their unit depends on which method ran last.
 */
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
using Attribute = rapidxml::xml_attribute<char>;
using VodizivUdo::ArithmeticExpression;

double Evaluate(const Attribute& inAttribute, const BasicShared& inShared)
{
    return ArithmeticExpression::Evaluate(XMLUtils::AttributeText(&inAttribute), inShared.mDoubleConstants);
}

void LogLegacyOffset(const std::string& inComponentName, const char* inName)
{
    CLOG("gui", CLog::kWarning, "Old xml parameter used for component ", inComponentName, ": replace ", inName,
         " by alignment and padding.");
}

// The horizontal or vertical place of a size next to the reference along one axis.
// inRule: 1 outside before, 2 far edges aligned, 3 outside after, 4 near edges aligned, else centred.
float Place(int32_t inRule, float inRef, float inRefSize, float inSize, float inPadding)
{
    // Padding adds to the coordinate in rules 1 and 2 and subtracts from it in rules 3 and 4; the
    // centred rule ignores it. For a reference at 100 of size 40, a size of 60 and a padding of 5,
    // rules 1 to 4 give 45, 85, 135 and 95, and the default gives 90.
    switch (inRule)
    {
    case 1:
        return inRef - inSize + inPadding;
    case 2:
        return inRef + inRefSize - inSize + inPadding;
    case 3:
        return inRef + inRefSize - inPadding;
    case 4:
        return inRef - inPadding;
    default:
        return inRef + (inRefSize - inSize) / 2.f;
    }
}

// The reference registered under the reference name, null when there is none.
juce::Component* FindReference(const ReferencePosition& inPosition)
{
    const auto found = inPosition.mReferences.find(inPosition.mReferenceName);
    return found == inPosition.mReferences.end() ? nullptr : found->second;
}

// The reference's top-left corner in the coordinate space of the component's parent.
juce::Point<float> ReferenceCorner(const juce::Component& inReference, const juce::Component& inParent)
{
    // getPosition is relative to the reference's own parent, so that parent is the source space of
    // the conversion; the reference and the placed component may sit in different branches of the
    // view.
    return inParent.getLocalPoint(inReference.getParentComponent(), inReference.getPosition()).toFloat();
}
} // namespace

// The caller has already searched for the new name and passes the result as inFound. When that is
// set the old name is not even looked up, so an element carrying both gets no warning and the new
// one wins.
const Attribute* ReferencePosition::FindAttributeOrOldName(const rapidxml::xml_node<char>* inNode,
                                                           const rapidxml::xml_node<char>* inFallback,
                                                           const std::string& inComponentName,
                                                           const Attribute* inFound, const char* inOldName,
                                                           const char* inNewName, bool& outOldName)
{
    outOldName = false;
    if (inFound != nullptr)
        return inFound;
    const Attribute* old = XMLUtils::FindAttribute(inOldName, inNode, inFallback);
    if (old == nullptr)
        return nullptr;
    CLOG("gui", CLog::kWarning, "Old xml parameter used for component ", inComponentName, ": replace ", inOldName,
         " by ", inNewName);
    outOldName = true;
    return old;
}

// Vertical and horizontal letters use separate bits, so two pairs can be joined by OR: "TO" is 1
// and "LI" is 16, together 17.
int32_t ReferencePosition::ParseAlignmentPair(char inFirst, char inSecond)
{
    // Every second letter other than 'O' takes the inside form; only the first letter is checked.
    const bool outside = inSecond == 'O';
    switch (inFirst)
    {
    case 'T':
        return outside ? 1 : 2;
    case 'B':
        return outside ? 3 : 4;
    case 'L':
        return outside ? 8 : 16;
    case 'R':
        return outside ? 32 : 24;
    default:
        throw CException("bad alignment syntax for reference position: \"" + std::string{inFirst, inSecond} + "\"",
                         __FILE__, __LINE__);
    }
}

// The order matters: the older offsets set paddings and a centred alignment first, and an
// alignment attribute read after them overwrites both. The coordinates must also be known by then,
// because the alignment is checked against them.
void ReferencePosition::ReadFromXML(const rapidxml::xml_node<char>* inNode,
                                    const rapidxml::xml_node<char>* inFallback, const std::string& inComponentName,
                                    const BasicShared& inShared)
{
    bool oldName = false;
    const auto lookUp = [&](const char* inNewName, const char* inOldName) {
        return FindAttributeOrOldName(inNode, inFallback, inComponentName,
                                      XMLUtils::FindAttribute(inNewName, inNode, inFallback), inOldName, inNewName,
                                      oldName);
    };
    const auto readAxis = [&](const char* inLegacy, int32_t& outPadding, const char* inNewName, const char* inOldName,
                              float& outValue) {
        if (const Attribute* legacy = XMLUtils::FindAttribute(inLegacy, inNode, inFallback))
        {
            outPadding = int32_t(std::lround(Evaluate(*legacy, inShared)));
            LogLegacyOffset(inComponentName, inLegacy);
            mAlignment = 0;
        }
        // When the attribute is absent the value is left alone, so -1 keeps meaning "not given"
        // for the checks further on.
        if (const Attribute* value = lookUp(inNewName, inOldName))
            outValue = float(Evaluate(*value, inShared));
    };
    readAxis("custom-comp-x-rel", mPaddingX, "rf-x", "custom-comp-x", mX);
    readAxis("custom-comp-y-rel", mPaddingY, "rf-y", "custom-comp-y", mY);

    if (const Attribute* alignment = lookUp("rf-alignment", "custom-comp-placement"))
    {
        const std::string text = inShared.ResolveText(XMLUtils::AttributeText(alignment));
        const auto syntaxError = [&] {
            return CException("bad alignment syntax for reference position: \"" + text + "\"", __FILE__, __LINE__);
        };
        // "0" asks explicitly for no alignment. It is the one alignment text that may stand beside
        // given coordinates, since the compatibility check is in the other branch.
        if (text == "0")
            mAlignment = kAbsolute;
        else
        {
            if (text.empty())
                throw syntaxError();
            int32_t code = 0;
            size_t cursor = 0;
            // A pair takes two characters but the centre letter only one. The cursor stops on the
            // last character consumed: 1 after a pair, 0 after 'C'.
            if (text[0] != 'C')
            {
                if (text.size() < 2)
                    throw syntaxError();
                code = ParseAlignmentPair(text[0], text[1]);
                cursor = 1;
            }
            // The second part is optional, and a missing one or a 'C' adds no bits, which leaves
            // that axis centred. "C" gives 0, "TO" gives 1, "CRO" gives 32 and "TOLI" gives 1 | 16
            // = 17, while "TOL" throws because its second pair is cut short.
            if (cursor + 1 < text.size() && text[cursor + 1] != 'C')
            {
                if (cursor + 2 >= text.size())
                    throw syntaxError();
                code |= ParseAlignmentPair(text[cursor + 1], text[cursor + 2]);
            }
            mAlignment = code;
            if (mX != -1.f || mY != -1.f)
                throw CException(inComponentName + " : rf-alignment is not compatible with rf-{x|y}[-rel]", __FILE__,
                                 __LINE__);
        }
        // One value serves both axes. Without it the paddings go back to 0, which also drops those
        // taken from the older offsets above.
        if (const Attribute* padding = lookUp("rf-padding-alignment", "padding-around-comp"))
            mPaddingX = mPaddingY = XMLUtils::ReadBoundedValue<int32_t>(
                *padding, "rf-padding-alignment", inShared.mDoubleConstants, std::numeric_limits<int32_t>::max(), {});
        else
            mPaddingX = mPaddingY = 0;
    }

    // The element may be null when the attributes come from the style alone, hence the empty name
    // in that case. Without the attribute the flag is set back to true.
    if (const Attribute* change = lookUp("rf-change-comp-pos", "change-comp-pos"))
        mChangeCompPos = ArithmeticExpression::ParseBool(XMLUtils::AttributeText(change),
                                                         inNode != nullptr ? std::string_view(inNode->name(),
                                                                                              inNode->name_size())
                                                                           : std::string_view(),
                                                         std::string_view(change->name(), change->name_size()),
                                                         inShared.mDoubleConstants);
    else
        mChangeCompPos = true;
}

// Leaves mX and mY as they were when the reference or the parent is missing; otherwise it
// overwrites them with pixels. The kAbsolute code has no bits in either rule field and would read
// as centred, so InitRefPosition handles it before coming here.
void ReferencePosition::ComputeRefPosition(SmartComponent& ioComponent)
{
    juce::Component* reference = FindReference(*this);
    juce::Component* parent = ioComponent.getParentComponent();
    if (reference == nullptr || parent == nullptr)
        return;
    const juce::Point<float> corner = ReferenceCorner(*reference, *parent);
    // The paddings are multiplied by the component's scale before they are combined with the
    // component sizes, which are used as they are.
    const float scale = ioComponent.GetScale();
    const float px = float(mPaddingX) * scale;
    const float py = float(mPaddingY) * scale;
    const float cw = float(ioComponent.getWidth());
    const float ch = float(ioComponent.getHeight());
    // Bits 0 to 2 give the vertical rule, bits 3 to 5 the horizontal one, whose codes 3 (R + other)
    // and 4 ("RO") are the near-edge and the outside rules, the other way round from B.
    const int32_t horizontal = (mAlignment >> 3) & 7;
    float y = Place(mAlignment & 7, corner.y, float(reference->getHeight()), ch, py);
    float x = Place(horizontal == 3 ? 4 : horizontal == 4 ? 3 : horizontal, corner.x, float(reference->getWidth()),
                    cw, px);
    // A negative place becomes 0, and one too far along is pulled back until the far edges meet:
    // in a parent 300 high, a component of 100 wanted at 250 lands at 200. If the component is
    // larger than the parent the upper limit is negative, and InitRefPosition then refuses the
    // result.
    y = y < 0.f ? 0.f : std::min(y, float(parent->getHeight()) - ch);
    x = x < 0.f ? 0.f : std::min(x, float(parent->getWidth()) - cw);
    mX = x;
    mY = y;
}

// In the absolute case mX and mY are taken as pixels and end as fractions, so this must run once
// per reading of the attributes: a second run would take the fractions for pixels.
void ReferencePosition::InitRefPosition(SmartComponent& ioComponent)
{
    juce::Component* reference = FindReference(*this);
    juce::Component* parent = ioComponent.getParentComponent();
    // Even an absolute position needs a registered reference and a parent; without them the fields
    // are not converted to fractions.
    if (reference == nullptr || parent == nullptr)
        return;
    const juce::Point<float> corner = ReferenceCorner(*reference, *parent);
    const int cw = ioComponent.getWidth();
    const int ch = ioComponent.getHeight();
    if (mAlignment == kAbsolute)
    {
        // With neither coordinate given, a component 30 high next to a reference corner at (50,
        // 80) goes to (50, 50). If only one is given, the other is still -1 and the checks below
        // throw.
        if (mX == -1.f && mY == -1.f)
        {
            mX = corner.x;
            mY = corner.y - float(ch);
        }
        else
            mFixedPosition = true;
    }
    else
        ComputeRefPosition(ioComponent);

    const int pw = parent->getWidth();
    const int ph = parent->getHeight();
    const std::string referenceName = reference->getName().toStdString();
    // A place from ComputeRefPosition is already clamped and fails these checks only when the
    // component is larger than the parent. Absolute coordinates are not clamped, so for them this
    // is the only bounds check.
    if (mX < 0.f)
        throw CException("Component not well positionned - x:" + std::to_string(mX), "InitRefPosition", __LINE__);
    if (mX + float(cw) > float(pw))
        throw CException("Component too large - x:" + std::to_string(mX) + " w:" + std::to_string(cw) + " pw:" +
                             std::to_string(pw) + " for component " + referenceName,
                         "InitRefPosition", __LINE__);
    if (mY < 0.f)
        throw CException("Component not well positionned - y:" + std::to_string(mY), "InitRefPosition", __LINE__);
    if (mY + float(ch) > float(ph))
        throw CException("Component too high - y:" + std::to_string(mY) + " h:" + std::to_string(ch) + " ph:" +
                             std::to_string(ph) + " for component " + referenceName,
                         "InitRefPosition", __LINE__);
    // A parent of zero size holds the component only at 0: its fraction stays finite.
    mX = pw > 0 ? mX / float(pw) : 0.f;
    // A y of 50 in a parent 200 high is stored as 0.25.
    mY = ph > 0 ? mY / float(ph) : 0.f;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
