// The element factory's rows of the sample browsers: the newer and the first browser (they read
// the view's samples manager from the build context and the sound-design mode from the builder),
// their bank lists, their sample lists and the folder explorer.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::function<bool()> SoundDesignModeOf(const ElementContext& inContext)
{
    const UIBuilder* builder = &inContext.mBuilder;
    return [builder] { return builder->IsSoundDesignMode(); };
}

template <class T>
DeclarativeUI::SmartComponent* CreateBrowser(const ElementContext& inContext)
{
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, SoundDesignModeOf(inContext));
}

template <class T>
DeclarativeUI::SmartComponent* CreateList(const ElementContext& inContext)
{
    T* list = T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    list->mIsSoundDesignMode = SoundDesignModeOf(inContext);
    return list;
}
} // namespace

std::vector<ElementRow> SampleBrowserElementRows()
{
    return {
        {"newsamplebrowser", &CreateBrowser<NewSampleBrowser>},
        {"samplebrowser", &CreateBrowser<SampleBrowser>},
        {"samplebanklist", &CreateList<SampleBankList>},
        {"samplelist", &CreateList<SampleList>},
        {"newsamplebanklist", &CreateList<NewSampleBankList>},
        {"newsamplelist", &CreateList<NewSampleList>},
        {"samplefolderexplorer", &CreateList<SampleFolderExplorer>},
    };
}

} // namespace Corvane::JuceCorvaneLib
