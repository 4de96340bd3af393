/*
 * Keeps the modulations of a source editor in a matrix of parameters, where each pair of source
 * and destination has its own amount, activation and sidechain cells. Cell ids come from
 * GetPairId, and nearly every access goes through Probe, which moves one shared parameter slot to
 * the wanted cell for Read, Write and the gesture calls. No list of assignments is stored:
 * GetAssignments derives it from the cell values on every call, an amount of 0.5 meaning no
 * modulation. Assign opens a gesture on the amount, which stays open until KeepAssignment,
 * Unassign, another Assign or the destructor ends it.
 */
#include "jucecorvanelib/src/widgets/SourceEditorWithMatrix.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

const std::vector<std::string>& SourceEditorWithMatrix::ExpectedParamNames()
{
    // The order matters: a name's place here is its position in mParamIds, which the size checks
    // below rely on.
    static const std::vector<std::string> names = {
        "first-amount",    "first-activated", "first-sidechain",  "first-sidechain-amount", "first-sidechain-activated",
        "current-mod-src", "current-mod-dest", "__param_getter__"};
    return names;
}

SourceEditorWithMatrix* SourceEditorWithMatrix::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    return new SourceEditorWithMatrix(inNode, inName, ioShared,
                                      ReadEditorParams(inNode, inName, ioShared, ExpectedParamNames()));
}

SourceEditorWithMatrix::SourceEditorWithMatrix(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared, ParamListDescription inParams)
    : SourceEditorBase(inNode, inName, ioShared),
      IViewControlledWithParamList(this, std::move(inParams), uint32_t(kParamCount))
{
    if (mParamIds.empty() || mParamIds[kFirstAmount] == -1)
        throw CException(inName + ": Missing required parameter 0.", "SourceEditorWithMatrix", __LINE__);
    // One discrete value stands for no destination, so 33 values give 32 destinations.
    if (mParamIds.size() > kCurrentModDest && mParamIds[kCurrentModDest] != -1)
        if (IParameterController* dest = GetParameterController(mParamIds[kCurrentModDest]))
            mDestCount = uint32_t(std::max(0, dest->GetDiscreteValueCount() - 1));
    ReplaceParameterController(kParamGetter, uint32_t(mParamIds[kFirstAmount]), false);
}

SourceEditorWithMatrix::~SourceEditorWithMatrix()
{
    EndGesture();
}

// Gives -1 when the parameter list is too short to hold inPosition; callers treat that as a
// missing cell.
int32_t SourceEditorWithMatrix::GetPairId(size_t inPosition, uint32_t inSource, uint32_t inDest) const
{
    if (inPosition >= mParamIds.size())
        return -1;
    return MatrixCellId(mParamIds[inPosition], inSource, inDest, mSrcCount, mDestCount, "SourceEditorWithMatrix");
}

// Moves the shared slot on every call, even for a plain read. A negative id leaves the slot where
// it was and gives null.
IParameterController* SourceEditorWithMatrix::Probe(int32_t inId)
{
    if (inId < 0)
        return nullptr;
    ReplaceParameterController(kParamGetter, uint32_t(inId), false);
    return GetParameterControllerAtIndex(kParamGetter);
}

// inAbsent decides what a missing cell means to the caller: 0.5 reads as no modulation, 0 as
// inactive.
float SourceEditorWithMatrix::Read(int32_t inId, float inAbsent)
{
    const IParameterController* controller = Probe(inId);
    return controller != nullptr ? controller->GetValue() : inAbsent;
}

void SourceEditorWithMatrix::Write(int32_t inId, float inValue)
{
    if (IParameterController* controller = Probe(inId))
        controller->SetValue(true, inValue);
}

void SourceEditorWithMatrix::EndGesture()
{
    if (!mGestureId.has_value())
        return;
    if (IParameterController* controller = Probe(*mGestureId))
        controller->EndGesture();
    mGestureId.reset();
}

std::vector<ModulationAssignment> SourceEditorWithMatrix::GetAssignments(uint32_t inDest)
{
    std::vector<ModulationAssignment> assignments;
    for (const uint8_t s : mSrcDisplayed)
    {
        const int32_t amount = GetPairId(kFirstAmount, s, inDest);
        // 0.5 is exact in a float, so the equality test is reliable for a cell that Unassign has
        // reset.
        if (amount == -1 || Read(amount, 0.5f) == 0.5f)
            continue;
        ModulationAssignment assignment;
        assignment.mSource = s;
        assignment.mAmountId = amount;
        assignment.mActivationId = GetPairId(kFirstActivated, s, inDest);
        const int32_t selector = GetPairId(kFirstSidechain, s, inDest);
        const int32_t sidechainAmount = GetPairId(kFirstSidechainAmount, s, inDest);
        const IParameterController* controller = Probe(selector);
        const int32_t count = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
        // Rounds the normalised value to a step: with 9 values, 0.375 * 8 + 0.5 = 3.5 gives step
        // 3, which is source 2. Step 0 means no sidechain, hence the - 1 below.
        const int32_t step = controller != nullptr && count > 1
                                 ? int32_t(controller->GetValue() * float(count - 1) + 0.5f)
                                 : 0;
        if (step != 0 && sidechainAmount != -1 && Read(sidechainAmount, 0.5f) != 0.5f)
        {
            assignment.mHasSidechain = true;
            assignment.mSidechainSource = uint8_t(step - 1);
            assignment.mSidechainAmountId = sidechainAmount;
        }
        assignments.push_back(assignment);
    }
    return assignments;
}

// Without activation parameters every modulation counts as active.
bool SourceEditorWithMatrix::IsModulationActive(uint8_t inSource, uint32_t inDest)
{
    if (mParamIds.size() < 2 || mParamIds[kFirstActivated] == -1)
        return true;
    return Read(GetPairId(kFirstActivated, inSource, inDest), 0.0f) >= 0.5f;
}

bool SourceEditorWithMatrix::IsSidechainActive(uint8_t inSource, uint32_t inDest)
{
    if (mParamIds.size() < 5 || mParamIds[kFirstSidechainActivated] == -1)
        return true;
    return Read(GetPairId(kFirstSidechainActivated, inSource, inDest), 0.0f) >= 0.5f;
}

std::optional<int32_t> SourceEditorWithMatrix::Assign(uint8_t inSource, uint32_t inDest)
{
    const int32_t amount = GetPairId(kFirstAmount, inSource, inDest);
    IParameterController* controller = Probe(amount);
    if (controller == nullptr)
        return std::nullopt;
    EndGesture();
    controller->BeginGesture();
    mGestureId = amount;
    // Any value off the 0.5 centre makes GetAssignments list the pair at once.
    controller->SetValue(true, 0.625f);
    return amount;
}

std::optional<int32_t> SourceEditorWithMatrix::AssignSidechain(uint8_t inSource, uint32_t inDest,
                                                                uint8_t inSidechainSource, std::optional<int32_t>)
{
    const int32_t selector = GetPairId(kFirstSidechain, inSource, inDest);
    const int32_t amount = GetPairId(kFirstSidechainAmount, inSource, inDest);
    if (selector == -1 || amount == -1)
        return std::nullopt;
    // The amount leaves its neutral 0.5 before the selector names a source, since GetAssignments
    // needs both to report a sidechain.
    Write(amount, 0.75f);
    // The + 1 skips the step for no sidechain: source 2 of 8 is written as 3 / 8 = 0.375.
    Write(selector, mSrcCount == 0 ? 0.0f : float(inSidechainSource + 1) / float(mSrcCount));
    if (mParamIds.size() >= 5 && mParamIds[kFirstSidechainActivated] != -1)
        Write(GetPairId(kFirstSidechainActivated, inSource, inDest), 1.0f);
    return selector;
}

void SourceEditorWithMatrix::Unassign(int32_t inAmountId)
{
    // Written before the gesture ends, so that the reset belongs to the same gesture as the
    // assignment.
    Write(inAmountId, 0.5f);
    if (mGestureId == inAmountId)
        EndGesture();
}

// inId is the selector's id, as CleanUpSidechain passes it: 0 selects no source, and the sidechain
// amount keeps its value.
void SourceEditorWithMatrix::UnassignSidechain(int32_t inId, std::optional<int32_t>)
{
    Write(inId, 0.0f);
}

void SourceEditorWithMatrix::CleanUpSidechain(uint8_t inSource, uint32_t inDest, std::optional<int32_t> inEntryId)
{
    const int32_t selector = GetPairId(kFirstSidechain, inSource, inDest);
    if (selector == -1)
        return;
    // A selector whose amount is back at 0.5 has no effect, so it is cleared. A missing amount
    // cell reads as 0 and leaves the selector alone.
    if (Read(selector, 0.0f) != 0.0f && Read(GetPairId(kFirstSidechainAmount, inSource, inDest), 0.0f) == 0.5f)
        UnassignSidechain(selector, inEntryId);
    // A sidechain does not outlive its modulation: otherwise it would reappear when the same pair
    // is assigned again.
    if (Read(GetPairId(kFirstAmount, inSource, inDest), 0.0f) == 0.5f)
        UnassignSidechain(selector, inEntryId);
}

void SourceEditorWithMatrix::KeepAssignment(int32_t inId)
{
    if (mGestureId == inId)
        EndGesture();
}

void SourceEditorWithMatrix::ParameterValueChanged(int32_t inParamId)
{
    if (mParamIds.size() < 7 || mParamIds[kCurrentModSrc] == -1 || mParamIds[kCurrentModDest] == -1)
        return;
    if (inParamId != mParamIds[kCurrentModSrc] && inParamId != mParamIds[kCurrentModDest])
        return;
    // Looks the controllers up by id rather than through Probe, so the shared slot stays where it
    // is.
    const auto value = [this](int32_t inId) {
        const IParameterController* controller = GetParameterController(inId);
        return controller != nullptr ? controller->GetValue() : 0.0f;
    };
    // Either selector above 0 closes the pop-up, and UpdateAndShow does nothing until both are
    // back at 0.
    const bool blocked = value(mParamIds[kCurrentModSrc]) > 0.0f || value(mParamIds[kCurrentModDest]) > 0.0f;
    if (blocked)
        Close();
    mBlocked = blocked;
}

} // namespace Corvane::JuceCorvaneLib
