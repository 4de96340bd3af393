/*
 * Copies parameter values between envelopes by matching role names. Create reads and checks the
 * envelopes from the view's description, and the constructor exposes Copy and Paste as slots. Copy
 * remembers an index, not values, so Paste writes what the source holds at the time of pasting.
 * Paste uses up that index and then signals the destination.
 */
#include "lumo/src/controller/gui/EnvelopeCopyPaste.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::Lumo
{

using namespace JuceCorvaneLib::DeclarativeUI;
namespace ParameterEdits = JuceCorvaneLib::ParameterEdits;

namespace
{
constexpr const char* kEnvelopeCopyPasteTag = "[Envelope Copy Paste] ";

// The base class takes one flat list of ids, so the roles are dropped here; mEnvelopes keeps the
// grouping that Paste uses.
std::vector<uint32_t> AllIds(const std::vector<EnvelopeCopyPaste::Envelope>& inEnvelopes)
{
    std::vector<uint32_t> ids;
    for (const auto& envelope : inEnvelopes)
        for (const auto& [role, id] : envelope.mRoles)
            ids.push_back(id);
    return ids;
}
} // namespace

EnvelopeCopyPaste* EnvelopeCopyPaste::Create(const ProductElementContext& inContext)
{
    // Throws, so the checks below need no return after a failure.
    const auto fail = [&](const std::string& inMessage) {
        throw CException(kEnvelopeCopyPasteTag + inMessage + " (" + inContext.mTitle + ")", __FILE__, __LINE__);
    };
    std::vector<Envelope> envelopes;
    JuceCorvaneLib::ForEachChildNode(inContext.mNode, inContext.mShared, "envelope", [&](rapidxml::xml_node<char>& inChild) {
        Envelope envelope;
        envelope.mName = inContext.mShared.ResolveText(
            XMLUtils::AttributeText(inChild.first_attribute("name")));
        if (envelope.mName.empty())
            fail("An envelope has no name.");
        std::vector<uint32_t> ids;
        std::vector<std::string> roles;
        JuceCorvaneLib::AddMultipleParameterNodes(&inChild, inContext.mTitle, inContext.mShared, ids, roles);
        if (ids.empty())
            fail("Envelope " + envelope.mName + " has no parameters.");
        // Ids and roles are parallel lists paired by index in the loop below, so their lengths
        // must agree first.
        if (roles.size() != ids.size())
            fail("A parameter of envelope " + envelope.mName + " has no role (its title).");
        for (size_t i = 0; i < ids.size(); ++i)
        {
            if (int32_t(ids[i]) == -1)
                fail("Envelope " + envelope.mName + ": no parameter for the role " + roles[i] + ".");
            // A role listed twice in one envelope keeps the later id.
            envelope.mRoles[roles[i]] = ids[i];
        }
        envelopes.push_back(std::move(envelope));
    }, 0);
    if (envelopes.empty())
        fail("No envelope.");
    return new EnvelopeCopyPaste(inContext.mTitle, inContext.mShared.mParamControllerGenerator, std::move(envelopes));
}

EnvelopeCopyPaste::EnvelopeCopyPaste(const std::string& inName, IParameterControllerGenerator* inGenerator,
                                     std::vector<Envelope> inEnvelopes)
    : IViewControlled(inGenerator, AllIds(inEnvelopes), nullptr), ISmartComponentListener(inName),
      mEnvelopes(std::move(inEnvelopes))
{
    RegisterSignal("PastedAtIndex", e_void_int, &mPasted);
    RegisterSlot<void(int)>("Copy", e_void_int, [this](int inEnvelope) { Copy(inEnvelope); });
    RegisterSlot<void(int)>("Paste", e_void_int, [this](int inEnvelope) { Paste(inEnvelope); });
}

EnvelopeCopyPaste::~EnvelopeCopyPaste()
{
    // The slots capture this, so incoming connections are cut before the members go.
    DisconnectIncoming();
}

void EnvelopeCopyPaste::Copy(int inEnvelope)
{
    // An invalid index also clears a source taken earlier.
    mSource = inEnvelope >= 0 && size_t(inEnvelope) < mEnvelopes.size() ? inEnvelope : kNone;
}

void EnvelopeCopyPaste::Paste(int inEnvelope)
{
    const int source = mSource;
    // Cleared before the checks, so a paste that is turned down, for instance onto the source
    // itself, uses up the copy as well.
    mSource = kNone;
    if (source == kNone || inEnvelope < 0 || size_t(inEnvelope) >= mEnvelopes.size() || inEnvelope == source)
        return;
    const Envelope& from = mEnvelopes[size_t(source)];
    const Envelope& to = mEnvelopes[size_t(inEnvelope)];
    {
        // The inner block bounds the step's lifetime: every write falls inside it, and it has
        // ended before PastedAtIndex goes out.
        const ParameterEdits::UndoStep step(mParameterControllerGenerator, "Copy " + from.mName + " into " + to.mName);
        for (const auto& [role, id] : from.mRoles)
        {
            const auto target = to.mRoles.find(role);
            IParameterController* controller = ParameterEdits::ControllerOf(*this, id);
            // If the source has roles A and B and the destination A and C, only A is written; B is
            // skipped here and C is not visited.
            if (target == to.mRoles.end() || controller == nullptr)
                continue;
            // Data parameters carry their content through GetData, so copying the normalised value
            // would not transfer it.
            if (controller->IsDataParameter())
                ParameterEdits::WriteData(*this, target->second, controller->GetData(), true);
            else
                ParameterEdits::WriteValue(*this, target->second, true, controller->GetValue());
        }
    }
    // Sent for each accepted paste, even when the two envelopes share no role.
    mPasted(inEnvelope);
}

} // namespace Corvane::Lumo
