// The product's element tables: one row per element of the product's vocabulary.
#include "lumo/src/controller/LumoUIBuilder.h"
#include "lumo/src/controller/gui/CompressorScreen.h"
#include "lumo/src/controller/gui/DelayScreen.h"
#include "lumo/src/controller/gui/EnvelopeCopyPaste.h"
#include "lumo/src/controller/gui/LumoEventListener.h"
#include "lumo/src/controller/gui/LumoLineManager.h"
#include "lumo/src/controller/gui/LumoMultiSegmentEnvelope.h"
#include "lumo/src/controller/gui/LumoWaveformDisplay.h"
#include "lumo/src/controller/gui/ModParamDisplay.h"
#include "lumo/src/controller/gui/PhaseDistortionEditor.h"
#include "lumo/src/controller/gui/SimpleEnvelopeCopySelector.h"
#include "vodizivudo/src/Macros/MacroContentPanel.h"
#include "vodizivudo/src/Macros/ParamSelector.h"

namespace Corvane::Lumo
{

namespace
{
// Gives every element class the same function signature, so that unrelated classes fit in one
// table. Result is the base type the table hands out; a class whose Create returns a pointer that
// does not convert to it fails to compile.
template <class T, class Result>
Result* Make(const ProductElementContext& inContext)
{
    return T::Create(inContext);
}
using JuceCorvaneLib::DeclarativeUI::ISmartComponentListener;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

// The macro widgets of the plug-in layer take the builder's controller.
template <class T>
SmartComponent* MakeWithController(const ProductElementContext& inContext)
{
    // The cast is on a reference, so a context whose builder is not a VuvorUIBuilder throws
    // std::bad_cast here instead of passing on a null controller.
    auto& builder = dynamic_cast<VodizivUdo::VuvorUIBuilder&>(inContext.mBuilder);
    return T::Create(inContext.mNode, inContext.mTitle, inContext.mShared, builder.GetController());
}
} // namespace

// Pairs each component tag with the function that creates it. The table is built on the first call
// and lives until the program ends, so callers may keep the reference. The last two rows go
// through MakeWithController because their Create takes separate arguments and not the whole
// context.
const std::vector<ProductComponentRow>& ProductComponentRows()
{
    static const std::vector<ProductComponentRow> rows = {
        {ProductTags::kMultiSegment, &Make<LumoMultiSegmentEnvelope, SmartComponent>},
        {ProductTags::kPhaseDistortionEditor, &Make<PhaseDistortionEditor, SmartComponent>},
        {ProductTags::kWaveformDisplay, &Make<LumoWaveformDisplay, SmartComponent>},
        {ProductTags::kCompressorScreen, &Make<JuceCorvaneLib::Lumo::CompressorScreen, SmartComponent>},
        {ProductTags::kDelayScreen, &Make<JuceCorvaneLib::Lumo::DelayScreen, SmartComponent>},
        {ProductTags::kEventListener, &Make<JuceCorvaneLib::Lumo::LumoEventListener, SmartComponent>},
        {ProductTags::kParamSelector, &MakeWithController<VodizivUdo::ParamSelector>},
        {ProductTags::kMacroContentPanel, &MakeWithController<VodizivUdo::MacroContentPanel>},
    };
    return rows;
}

// The same scheme for elements that are listeners and not components, which is why these rows name
// ISmartComponentListener as the result. A class placed in the wrong table is rejected at compile
// time unless its pointer converts to that table's type.
const std::vector<ProductActionRow>& ProductActionRows()
{
    static const std::vector<ProductActionRow> rows = {
        {ProductTags::kLineManager, &Make<LumoLineManager, ISmartComponentListener>},
        {ProductTags::kModParamDisplay, &Make<ModParamDisplay, ISmartComponentListener>},
        {ProductTags::kEnvelopeCopy, &Make<SimpleEnvelopeCopySelector, ISmartComponentListener>},
        {ProductTags::kEnvelopeCopyPaste, &Make<EnvelopeCopyPaste, ISmartComponentListener>},
    };
    return rows;
}

} // namespace Corvane::Lumo
