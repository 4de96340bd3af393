/*
 * Creates what a view's tooltips appear in, together with the managers that feed it, and publishes
 * raw pointers to the bar in the shared build tables while ownership stays here.
 * RegisterDescription hands a widget to whichever text manager exists at that moment, so the bar
 * or bubble has to be declared before the widgets whose texts it should show. PlaceMessageManager
 * comes last, because it looks the bar's parent up by name among the components already built.
 */
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/TextTooltip.h"

namespace Corvane::JuceCorvaneLib
{

ViewTooltips::ViewTooltips() = default;

ViewTooltips::~ViewTooltips()
{
    mTextTooltipManager.reset();
    mParamTooltipManager.reset();
}

void ViewTooltips::AddMessageManager(const rapidxml::xml_node<char>& inElement, SShared& ioShared)
{
    // Checked before anything is changed, so a refused declaration leaves the bubble and its
    // manager working.
    if (mBubbleDeclared)
        throw CException("Can't have both \"text_tooltip\" and \"messagemanager\".", __FILE__, __LINE__);
    // The managers point at the bar: they go before it.
    mTextTooltipManager.reset();
    mParamTooltipManager.reset();
    // Cleared before Create, which receives ioShared and would otherwise find a pointer to the
    // manager just destroyed.
    ioShared.mParamTooltipManager = nullptr;
    mMessageManager.reset(MessageManager::Create(&inElement, kMessageManagerName, ioShared));
    mMessageManager->mUseOpenGL = ioShared.mUseOpenGL;
    // The table never keeps a bar that is gone.
    ioShared.mSharedComponents[kMessageManagerName] = mMessageManager.get();
    ioShared.mSignalSources[kMessageManagerName] = mMessageManager.get();
    ioShared.mSlotTargets[kMessageManagerName] = mMessageManager.get();
    if (const auto* parent = inElement.first_attribute("parent"))
        mMessageManagerParent = ioShared.ResolveText(std::string_view(parent->value(), parent->value_size()));
    mParamTooltipManager = std::make_unique<DeclarativeUI::ParamTooltipManager>(mMessageManager.get());
    mTextTooltipManager = std::make_unique<TextTooltipManager>(*mMessageManager);
    ioShared.mParamTooltipManager = mParamTooltipManager.get();
}

void ViewTooltips::AddTextTooltip()
{
    // The old text manager may point at the bubble replaced on the next line, so it goes first.
    // The bar's parameter manager is left alone.
    mTextTooltipManager.reset();
    mBubble = std::make_unique<Tooltip>();
    mTextTooltipManager = std::make_unique<TextTooltipManager>(*mBubble);
    mBubbleDeclared = true;
}

void ViewTooltips::RegisterDescription(DeclarativeUI::SmartComponent& inWidget)
{
    if (mTextTooltipManager != nullptr && !inWidget.GetTooltipText().empty())
        mTextTooltipManager->Register(&inWidget);
}

void ViewTooltips::PlaceMessageManager(SShared& ioShared, DeclarativeUI::SmartComponent& inRoot)
{
    if (mMessageManager == nullptr)
        return;
    DeclarativeUI::SmartComponent* parent = &inRoot;
    if (!mMessageManagerParent.empty())
    {
        const auto found = ioShared.mSharedComponents.find(mMessageManagerParent);
        // A null entry in the table counts as a missing component.
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("Couldn't find component " + mMessageManagerParent + " (parent of messagemanager)",
                             __FILE__, __LINE__);
        parent = found->second;
    }
    parent->addAndMakeVisible(*mMessageManager);
    // The root is passed even when the bar sits inside a nested parent.
    mMessageManager->SetRootComponent(&inRoot);
    mMessageManager->UpdateAfterChildrenLoading();
}

} // namespace Corvane::JuceCorvaneLib
