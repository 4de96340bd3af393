#pragma once
// What the widgets and actions that write parameters share: the item index of a discrete
// parameter and its value back, attributes read as written, a write made as one edit of the
// host, and one undo step around the writes of one operation.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <optional>
#include <string_view>

#include <string>

namespace Corvane::JuceCorvaneLib::ParameterEdits
{

// trunc(value x n) within 0 .. n - 1, 0 when n < 1 (n: the parameter's number of values).
int32_t ValueIndex(const DeclarativeUI::IParameterController& inController);
// i / (n - 1), 0 when n is 1 or less.
float IndexValue(int32_t inIndex, int32_t inCount);

// Attributes read as written: the node's first attribute of the name (no style, no constants),
// its number read like atoi (leading sign and digits, else 0); a flag is on only at 1.
std::optional<std::string> RawText(const rapidxml::xml_node<char>* inNode, std::string_view inName);
int32_t RawInteger(const rapidxml::xml_node<char>* inNode, std::string_view inName, int32_t inDefault);
bool RawFlag(const rapidxml::xml_node<char>* inNode, std::string_view inName);

// The target's controller of the id; null when it binds none.
DeclarativeUI::IParameterController* ControllerOf(const DeclarativeUI::IViewControlled& inTarget, uint32_t inParamId);
// The controller of the target's entry; null outside the list or for an entry without one.
DeclarativeUI::IParameterController* ControllerAt(const DeclarativeUI::IViewControlled& inTarget, int64_t inIndex);
// A parameter a reset gives its default: one that is part of a setting.
bool IsResettable(const DeclarativeUI::IParameterController& inController);

// The value (or the data) written through the target's controller inside one edit gesture, so
// that the host hears begin, perform and end of it; nothing for an id the target does not bind.
void WriteValue(DeclarativeUI::IViewControlled& ioTarget, uint32_t inParamId, bool inNotify, float inValue);
void WriteData(DeclarativeUI::IViewControlled& ioTarget, uint32_t inParamId, const DeclarativeUI::DataBlock& inData,
               bool inNotify);

// One named undo step from construction to destruction (or Close), opened only when the history
// exists, records, and has no step open already (a step opened elsewhere takes the writes in).
class UndoStep
{
public:
    UndoStep(DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::string& inName);
    ~UndoStep() { Close(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;
    void Close();
    bool IsOpened() const { return mUndo != nullptr; }

private:
    DeclarativeUI::IUndoTransactions* mUndo = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::ParameterEdits
