#pragma once
// Interface of the class that maps saved instances of older plug-in versions to this one.
// Not in travesty: declared from its published id and its one operation.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

namespace Steinberg {

class IPluginCompatibility : public FUnknown
{
public:
    // Writes the compatibility JSON into the stream.
    virtual tresult getCompatibilityJSON(IBStream* stream) = 0;
    LUMO_INTERFACE_IID(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);
};

} // namespace Steinberg
