// The rows of the parameter blocks and linked parameters: the copy button and copy icons, the
// actions that select, copy, reset and swap blocks, dispatch data, and link parameters and views.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/actions/CopySelector.h"
#include "jucecorvanelib/src/actions/DataDispatcher.h"
#include "jucecorvanelib/src/actions/GroupDispatcher.h"
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"
#include "jucecorvanelib/src/actions/ParamBlockModifier.h"
#include "jucecorvanelib/src/actions/ParamCopier.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"
#include "jucecorvanelib/src/actions/ViewLinked.h"
#include "jucecorvanelib/src/actions/ViewLinkedGroup.h"
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/CopyIcon.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The selector takes actions built before it in the same actions node as targets.
DeclarativeUI::ISmartComponentListener* CreateBlockSelector(const ActionContext& inContext)
{
    const UIBuilder& builder = inContext.mBuilder;
    return ParamBlockSelector::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                      [&builder](const std::string& inTitle) { return builder.GetAction(inTitle); });
}
} // namespace

std::vector<ElementRow> BlockElementRows()
{
    return {
        {"copyblockcomp", &CreateFromXml<CopyBlockComponent>},
        {"copyicon", &CreateFromXml<CopyIcon>},
    };
}

std::vector<ActionRow> BlockActionRows()
{
    return {
        {"param_block_selector", &CreateBlockSelector},
        {"param_block_modifier", &CreateActionFromXml<ParamBlockModifier>},
        {"param_copier", &CreateActionFromXml<ParamCopier>},
        {"copyselector", &CreateActionFromXml<CopySelector>},
        {"data_dispatcher", &CreateActionFromXml<DataDispatcher>},
        {"view_linked", &CreateActionFromXml<ViewLinked>},
        {"view_linked_controlled", &CreateActionFromXml<ViewLinkedControlled>},
        {"linkedcompparamdispatcher", &CreateActionFromXml<LinkedComponentParamDispatcher>},
        {"group_dispatcher", &CreateActionFromXml<GroupDispatcher>},
        {"view_linked_group", &CreateActionFromXml<ViewLinkedGroup>},
    };
}

} // namespace Corvane::JuceCorvaneLib
