/*
 * Looks up a few shared components by name and keeps them as typed pointers in
 * mWellKnownComponents. Pointers already set are left alone, so a repeated call only fills the
 * gaps.
 */
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/UserPresets/ui/TagsListComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A component of another type leaves the pointer null, and the next call tries again.
template <class T>
void Cache(const UIBuilder& inBuilder, T*& ioPointer, const char* inName)
{
    if (ioPointer == nullptr)
        ioPointer = dynamic_cast<T*>(inBuilder.GetSharedComponent(inName));
}
} // namespace

void UIBuilder::CacheWellKnownComponents()
{
    WellKnownComponents& c = mWellKnownComponents;
    Cache(*this, c.mToolbarPreset, "ToolbarPreset");
    Cache(*this, c.mSearchBar, "searchbar");
    Cache(*this, c.mAllSoundsButton, "All Sounds Button");
    Cache(*this, c.mPresetLibraryButton, "Toolbar_Preset_Lib");
    Cache(*this, c.mTagsList, TagsListComponent::kListName);
}

} // namespace Corvane::JuceCorvaneLib
