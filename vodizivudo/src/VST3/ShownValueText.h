#pragma once
// The value texts the editor shows. A parameter whose values run from negative to positive shows
// a positive value with its sign ("+20.00 dB", "+50"), so that a value never reads as its
// opposite when its minus is not there; zero and the values of one-signed parameters read as the
// parameter gives them. The host, the hardware screens and the presets keep the parameter's own
// texts.
// Threads: any (pure functions).

#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// The text of a normalized value as DescriptorValueText gives it, signed as above.
std::string ShownValueText(const ParamDescriptor& inDescriptor, float inNormalized,
                           const ParamMapping* inMapping = nullptr, const std::string* inUnit = nullptr);
// The value names of a list as the editor shows them: a list of numbers from negative to
// positive with the positive ones signed; the list's own texts otherwise.
std::vector<std::string> ShownItemTexts(const ItemList& inList);

} // namespace Corvane::VodizivUdo
