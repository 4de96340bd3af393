#pragma once
// SampleFolderExplorer (element "samplefolderexplorer"): the sample list as a tree. Its folder's
// sub-folders come first, then its sample files; choosing a folder row opens it in place (its own
// folders and files inserted below it, indented by "folder-item-offsetx" per level) or closes it;
// choosing a file row cues or loads it as the plain list does. The chain of opened folders is
// remembered and opened again when the list shows a folder anew. Keys: up and down move the row
// (cueing files), right opens a folder or cues a file, left closes a folder or goes back to the
// bank list from the top level, return toggles a folder or chooses a file.
// Threads: the message thread.

#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

namespace Corvane::JuceCorvaneLib
{

class SampleFolderExplorer : public NewSampleList
{
public:
    static SampleFolderExplorer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    using NewSampleList::NewSampleList;

    bool keyPressed(const juce::KeyPress& inKey) override;
    int LayoutItems() override;
    void Populate(bool inIsFactory, bool inWithDefaultItem) override;
    void SelectItem(NewSampleBrowserItem* inItem, bool inConfirm) override;

    const std::vector<std::string>& GetOpenPath() const { return mOpenPath; }
    int64_t GetSelectedRow() const { return mSelectedRow; }

    float mFolderItemOffsetX = 20.0f;

private:
    void ListFolder(const std::string& inFolder, size_t inIndex, uint64_t inDepth, bool inIsFactory);
    void AddItem(const std::string& inName, size_t inIndex, bool inIsFolder, uint64_t inDepth, bool inIsFactory);
    void Relayout();

    int64_t mSelectedRow = -1;
    std::vector<std::string> mOpenPath;
};

} // namespace Corvane::JuceCorvaneLib
