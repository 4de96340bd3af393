/*
 * Helpers around parameter controllers: they turn values into item indices and back, read
 * attributes straight from the XML node, and write values or data. Both writes find the controller
 * through ControllerOf and bracket the change in a gesture. UndoStep can be put around several
 * such writes, and ends only a transaction that it began itself.
 */
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib::ParameterEdits
{

int32_t ValueIndex(const DeclarativeUI::IParameterController& inController)
{
    const int32_t count = inController.GetDiscreteValueCount();
    if (count < 1)
        return 0;
    // With 4 values, 0.5 gives 2, while 1.0 gives 4 and is clamped to 3. An index passed through
    // IndexValue comes back unchanged: 2 of 4 becomes 0.667, and 0.667 x 4 truncates to 2.
    return std::clamp(int32_t(inController.GetValue() * float(count)), 0, count - 1);
}

float IndexValue(int32_t inIndex, int32_t inCount)
{
    // The test avoids dividing by zero for a single value. The index is not clamped, so the caller
    // keeps it within the count.
    return inCount > 1 ? float(inIndex) / float(inCount - 1) : 0.0f;
}

std::optional<std::string> RawText(const rapidxml::xml_node<char>* inNode, std::string_view inName)
{
    for (const auto* attribute = inNode->first_attribute(); attribute != nullptr; attribute = attribute->next_attribute())
        if (std::string_view(attribute->name(), attribute->name_size()) == inName)
            return std::string(attribute->value(), attribute->value_size());
    return std::nullopt;
}

int32_t RawInteger(const rapidxml::xml_node<char>* inNode, std::string_view inName, int32_t inDefault)
{
    const std::optional<std::string> text = RawText(inNode, inName);
    // The default stands in for a missing attribute only; one that is present but not numeric
    // reads as 0.
    return text ? int32_t(std::atoi(text->c_str())) : inDefault;
}

bool RawFlag(const rapidxml::xml_node<char>* inNode, std::string_view inName)
{
    return RawInteger(inNode, inName, 0) == 1;
}

DeclarativeUI::IParameterController* ControllerOf(const DeclarativeUI::IViewControlled& inTarget, uint32_t inParamId)
{
    // An entry without a controller is passed over, so a later entry with the same id can still
    // answer. The entry keeps ownership of the returned controller.
    for (const auto& entry : inTarget.GetEntries())
        if (entry.mParamId == inParamId && entry.mController != nullptr)
            return entry.mController.get();
    return nullptr;
}

DeclarativeUI::IParameterController* ControllerAt(const DeclarativeUI::IViewControlled& inTarget, int64_t inIndex)
{
    const auto& entries = inTarget.GetEntries();
    return inIndex >= 0 && size_t(inIndex) < entries.size() ? entries[size_t(inIndex)].mController.get() : nullptr;
}

bool IsResettable(const DeclarativeUI::IParameterController& inController)
{
    return inController.PassesFlagMaskTest() && !inController.GetOptionBit();
}

void WriteValue(DeclarativeUI::IViewControlled& ioTarget, uint32_t inParamId, bool inNotify, float inValue)
{
    DeclarativeUI::IParameterController* controller = ControllerOf(ioTarget, inParamId);
    if (controller == nullptr)
        return;
    controller->BeginGesture();
    controller->SetValue(inNotify, std::clamp(inValue, 0.0f, 1.0f));
    controller->EndGesture();
}

void WriteData(DeclarativeUI::IViewControlled& ioTarget, uint32_t inParamId, const DeclarativeUI::DataBlock& inData,
               bool inNotify)
{
    DeclarativeUI::IParameterController* controller = ControllerOf(ioTarget, inParamId);
    if (controller == nullptr)
        return;
    controller->BeginGesture();
    controller->SetData(inData, inNotify);
    controller->EndGesture();
}

UndoStep::UndoStep(DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::string& inName)
{
    DeclarativeUI::IUndoTransactions* undo = inGenerator != nullptr ? inGenerator->GetUndoTransactions() : nullptr;
    // No step is opened either while the history is applying a change.
    if (undo == nullptr || undo->IsTransactionOpen() || !undo->IsRecording() || undo->IsApplyingChange())
        return;
    undo->BeginTransaction(inName);
    // Remembered only after opening, so Close never ends a step that belongs to someone else.
    mUndo = undo;
}

void UndoStep::Close()
{
    if (mUndo != nullptr)
        mUndo->EndTransaction();
    // Clearing the pointer makes the destructor harmless after an explicit Close.
    mUndo = nullptr;
}

} // namespace Corvane::JuceCorvaneLib::ParameterEdits
