// The element factory's rows of the sound-pack store: they take the store controller from the
// builder's preset manager and refuse to be built without one.

#include "jucecorvanelib/src/SoundStore/ui/PackInfoViewer.h"
#include "jucecorvanelib/src/SoundStore/ui/PurchasablePacksFilter.h"
#include "jucecorvanelib/src/SoundStore/ui/SoundStore.h"
#include "jucecorvanelib/src/SoundStore/ui/StoreResultList.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Only the title and the builder's preset manager are passed on. The element's node is not, so
// nothing here hands the store any attributes of its element.
DeclarativeUI::SmartComponent* CreateSoundStore(const ElementContext& inContext)
{
    return SoundStore::Create(inContext.mTitle, inContext.mBuilder.GetPresetManager());
}

// Unlike the other two store functions, this one also passes the node and the shared state, which
// the filter needs to read its own attributes.
DeclarativeUI::SmartComponent* CreatePackTiles(const ElementContext& inContext)
{
    return PurchasablePacksFilter::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                          inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreatePackInfoViewer(const ElementContext& inContext)
{
    return PackInfoViewer::Create(inContext.mTitle, inContext.mBuilder.GetPresetManager());
}
} // namespace

// The first three rows need functions of their own because their Create calls take the preset
// manager. The two result list rows fit the common CreateFromXml form.
std::vector<ElementRow> SoundStoreElementRows()
{
    return {
        {"soundstore", &CreateSoundStore},
        {"pack-info-viewer", &CreatePackInfoViewer},
        {"purchasablepacksfilter", &CreatePackTiles},
        {"storeresultlist", &CreateFromXml<StoreResultList>},
        {"storeresultlistheader", &CreateFromXml<StoreResultListHeader>},
    };
}

} // namespace Corvane::JuceCorvaneLib
