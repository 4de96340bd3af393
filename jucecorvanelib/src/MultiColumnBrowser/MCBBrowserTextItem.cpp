// The concrete row of the browser's columns ("MCBBrowsertextitem"): its per-item state images,
// its item and selected icons and the item-conversion file that names them.
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

// A declared item serves as a template under this fixed id. Clone gives each row an id of its own.
MCBBrowserItem* MCBBrowserItem::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    auto item = std::make_unique<MCBBrowserItem>(inName, ioShared, "Declared_Template");
    item->InitFromXML(inNode);
    return item.release();
}

MCBBrowserItem::MCBBrowserItem(const std::string& inName, SShared& ioShared, std::string inId)
    : IMCBBrowserItem(inName, ioShared, std::move(inId))
{
}

// An attribute found neither on the node nor in its predefined style leaves the field as it was,
// whereas one that is present but empty clears it. Folders and the conversion file have constants
// applied, and the image extension is taken literally.
void MCBBrowserItem::InitFromXML(const Node* inNode)
{
    IMCBBrowserItem::InitFromXML(inNode);
    const Node* style = GetStyleNode(mShared, inNode->first_attribute("predefined-style"));
    const auto text = [&](const char* inName, std::string& ioValue, bool inResolved) {
        if (const auto* attribute = XMLUtils::FindAttribute(inName, inNode, style))
        {
            ioValue = std::string(XMLUtils::AttributeText(attribute));
            if (inResolved && !ioValue.empty())
                ioValue = mShared.ApplyConstants(ioValue);
        }
    };
    text("image-folder", mImageFolder, true);
    text("image-extension", mImageExtension, false);
    mImageIsBackground =
        XMLUtils::GetBoolAttribute("image-is-background", inNode, style, mImageIsBackground, mShared.mDoubleConstants);
    text("icon-folder", mIconFolder, true);
    text("item-conversion-file", mItemConversionFile, true);
    mUseDefaultFactoryIcon = XMLUtils::GetBoolAttribute("use-default-factory-icon", inNode, style,
                                                        mUseDefaultFactoryIcon, mShared.mDoubleConstants);
}

// The table is built once and extends the base class's. Clone copies attributes through such
// tables, so a new field that rows must inherit needs an entry here or an explicit copy in Clone,
// as the icon templates and conversion names have.
const DeclarativeUI::AttributesMap& MCBBrowserItem::GetAttributesMap() const
{
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("MCBBrowsertextitem", IMCBBrowserItem::GetAttributesMap())
            .DefReadWrite("image-folder", &MCBBrowserItem::mImageFolder, std::string())
            .DefReadWrite("image-extension", &MCBBrowserItem::mImageExtension, std::string())
            .DefReadWrite("icon-folder", &MCBBrowserItem::mIconFolder, std::string())
            .DefReadWrite("item-conversion-file", &MCBBrowserItem::mItemConversionFile, std::string())
            .DefReadWrite("image-is-background", &MCBBrowserItem::mImageIsBackground, false)
            .DefReadWrite("use-default-factory-icon", &MCBBrowserItem::mUseDefaultFactoryIcon, true);
    return table;
}

void MCBBrowserItem::UpdateAfterChildrenLoading()
{
    // A copy keeps what its template found and read.
    if (mItemIconTemplate == nullptr)
        mItemIconTemplate = FindChild(GetTitle() + "_ItemIcon", true);
    if (mSelectedIconTemplate == nullptr)
        mSelectedIconTemplate = FindChild(GetTitle() + "_SelectedIcon", true);
    // Copies arrive with the names already filled and so do not read the file again. If the file
    // gave no entries, the map is still empty and the next call tries once more.
    if (!mItemConversionFile.empty() && mImageNames.empty())
        ReadItemConversionFile();
    IMCBBrowserItem::UpdateAfterChildrenLoading();
}

// Fills the image and icon names by key. A path with one of the two shared-folder markers is
// expanded, and other paths are looked up through Resources. A file that does not exist is passed
// over silently, leaving both maps as they were.
void MCBBrowserItem::ReadItemConversionFile()
{
    std::string path = mItemConversionFile;
    if (path.find("IMG_SHARED_PATH_NORL8") != std::string::npos || path.find("__SHARED__") != std::string::npos)
    {
        // Only a file named in the Shared folder needs one; without it this item goes without its
        // conversions and the rest of the GUI builds.
        std::string shared;
        try
        {
            shared = Resources::GetSharedFolder();
        }
        catch (const std::exception& exception)
        {
            CLOG("GUI", CLog::kError, "The item conversion file ", mItemConversionFile, " of ", GetTitle(),
                 " is not read: ", exception.what());
            return;
        }
        // This marker stands for a whole folder with its closing slash, so with a shared folder
        // "/s" the text "IMG_SHARED_PATH_NORL8a.txt" becomes "/s/norl8_images/a.txt". The other
        // marker is replaced by the bare folder.
        StringReplaceAll(path, "IMG_SHARED_PATH_NORL8", shared + "/" + "norl8_images" + "/");
        StringReplaceAll(path, "__SHARED__", shared);
    }
    else
    {
        // If the lookup fails, the path is kept as written and still gets its chance in the
        // existence test below.
        std::string found;
        if (Resources::GetInstance()->FindFile(path, found, false, true))
            path = found;
    }
    // The overload with an error code reports trouble through it instead of throwing, which
    // matters because this line is outside the try block.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    try
    {
        std::ifstream stream(path, std::ios::binary);
        // Only a real read error throws. The last getline sets the fail bit at the end of the
        // file, so including that bit would turn every normal end into an exception.
        stream.exceptions(std::ios::badbit);
        std::string line;
        while (std::getline(stream, line))
        {
            // (The splitter drops a leading separator: an empty key is caught first.)
            if (line.empty() || line.front() == ';')
                continue;
            // A line "bass;low;low_icon" maps the key "bass" to the image name "low" and the icon
            // name "low_icon". Lines with fewer than three fields are skipped.
            std::vector<std::string> fields;
            SplitString(line, fields, ";", true);
            if (fields.size() < 3 || fields[0].empty())
                continue;
            // The first line of a key holds.
            mImageNames.emplace(fields[0], fields[1]);
            // Keys are stored as written, while CreateItemIcons looks them up with the id in lower
            // case.
            mIconNames.emplace(fields[0], fields[2]);
        }
    }
    catch (const std::exception&)
    {
        // Pairs read before the error are kept.
        CLOG("GUI", CLog::kError, "The item conversion file is not valid ", path);
    }
}

// The copy is placed at the origin with the template's unscaled size. Icon templates are handed on
// as pointers and the conversion names are copied, so a row needs neither to search for children
// nor to read the file. The visible icons are made later by CreateItemIcons.
std::unique_ptr<IMCBBrowserItem> MCBBrowserItem::Clone(const std::string& inId) const
{
    auto copy = std::make_unique<MCBBrowserItem>("tmp", mShared, inId);
    copy->setBounds(0, 0, getWidth(), getHeight());
    copy->SetDrawableContext(GetDrawableContext());
    DeclarativeUI::AttributesMap::CopyAttributes(*copy, *this);
    copy->CopyItemFieldsFrom(*this);
    copy->SetToggleAttributes(mToggleAttributes);
    copy->mItemIconTemplate = mItemIconTemplate;
    copy->mSelectedIconTemplate = mSelectedIconTemplate;
    copy->mImageNames = mImageNames;
    copy->mIconNames = mIconNames;
    return copy;
}

// Only the part after the last slash is shown: "Bass/Deep" becomes "Deep". A name ending in a
// slash would leave nothing and shows ".", while an empty name stays empty.
void MCBBrowserItem::SetItemText(const std::string& inName)
{
    const size_t slash = inName.rfind('/');
    std::string text = slash == std::string::npos ? inName : inName.substr(slash + 1);
    if (text.empty() && !inName.empty())
        text = ".";
    SetText(text);
}

// Image and icon names come from the id in lower case, not from the displayed text, so mId must
// hold the row's full name. The background images need only this item's own fields, but both icons
// need a template of this class.
void MCBBrowserItem::CreateItemIcons(const IMCBBrowserItem& inTemplate, bool inIsLeaf, bool inIsDeletable)
{
    IMCBBrowserItem::CreateItemIcons(inTemplate, inIsLeaf, inIsDeletable);
    const std::string key = ToLowerAscii(mId);
    const auto* model = dynamic_cast<const MCBBrowserItem*>(&inTemplate);
    if (!mImageFolder.empty() && mImageIsBackground)
    {
        const auto named = mImageNames.find(key);
        // An entry with an empty image name counts as no entry, and the key is used. For the key
        // "bass" and the folder "img" the base is "img/bass_".
        const std::string base =
            mImageFolder + "/" + (named != mImageNames.end() && !named->second.empty() ? named->second : key) + "_";
        const struct
        {
            const char* attribute;
            const char* image;
            const char* fallback;
        } images[] = {{"img-off", "off", nullptr},
                      {"img-hover-off", "hover_off", "off"},
                      {"img-on", "on", nullptr},
                      {"img-hover-on", "hover_on", "on"},
                      {"img-pre-selected", "pre_selected", "on"}};
        // A state whose image cannot be set borrows a simpler one: with the extension ".png",
        // "img/bass_hover_off.png" falls back to "img/bass_off.png", and the pre-selected state
        // falls back to the "on" image.
        for (const auto& image : images)
            if (!SetImageAttribute(image.attribute, base + image.image + mImageExtension, false) && image.fallback != nullptr)
                SetImageAttribute(image.attribute, base + image.fallback + mImageExtension, false);
    }
    if (model == nullptr)
        return;
    if (model->mSelectedIconTemplate != nullptr)
    {
        mSelectedIconTemplate = model->mSelectedIconTemplate;
        mSelectedIcon = MakeIcon(*mSelectedIconTemplate, GetTitle() + "_SelectedIcon", *this);
        // Hidden until SetSelected swaps it with the item icon.
        mSelectedIcon->setVisible(false);
    }
    if (model->mItemIconTemplate != nullptr)
    {
        mItemIconTemplate = model->mItemIconTemplate;
        mItemIcon = MakeIcon(*mItemIconTemplate, GetTitle() + "_ItemIcon", *this);
        mItemIcon->setVisible(true);
        std::string icon;
        // A conversion entry wins over the factory default even if its icon name is empty, in
        // which case the key names the file: "bass" in the folder "icons" gives "icons/bass.svg".
        // The default applies only to factory items without an entry.
        if (const auto named = mIconNames.find(key); named != mIconNames.end())
            icon = named->second;
        else if (mUseDefaultFactoryIcon && mIsFactory)
            icon = "corvane";
        mItemIcon->SetImageAttribute("bg-image", mIconFolder + "/" + (icon.empty() ? key : icon) + ".svg", true);
        // The icon starts in the template's disabled colour, the one SetItemState also gives to
        // rows that are not selected.
        mItemIcon->GetDrawable().SetTextColour(mItemIconTemplate->GetDisabledDrawable().mText.GetColour());
    }
}

// The icon's colours are taken from its template's drawables: a selected row uses the normal
// colour, other rows the disabled one. The hover colour shows only on rows in the normal state, so
// hovering changes nothing on selected or pre-selected rows.
void MCBBrowserItem::SetItemState(const IMCBBrowserItem& inTemplate, int inState)
{
    if (mItemIcon != nullptr && mItemIconTemplate != nullptr)
    {
        const juce::Colour normal = mItemIconTemplate->GetDrawable().mText.GetColour();
        const juce::Colour disabled = mItemIconTemplate->GetDisabledDrawable().mText.GetColour();
        const juce::Colour hover = mItemIconTemplate->GetHoverDrawable().mText.GetColour();
        const bool selected = inState == kItemSelected || inState == kItemSelectedAndPreSelected;
        const juce::Colour text = selected ? normal : disabled;
        mItemIcon->GetDrawable().SetTextColour(text);
        mItemIcon->GetHoverDrawable().SetTextColour(selected ? normal : inState == kItemPreSelected ? disabled : hover);
        mItemIcon->repaint();
    }
    IMCBBrowserItem::SetItemState(inTemplate, inState);
}

// With a selected icon, exactly one of the two icons is visible at a time. Without one, the item
// icon stays visible in both states.
void MCBBrowserItem::SetSelected(bool inSelected)
{
    IMCBBrowserItem::SetSelected(inSelected);
    if (mSelectedIcon == nullptr)
        return;
    mSelectedIcon->setVisible(inSelected);
    if (mItemIcon != nullptr)
        mItemIcon->setVisible(!inSelected);
}

// An item that is toggled on without being selected is taken as pre-selected. If it has no valid
// image for that, the base class chooses.
juce::Image MCBBrowserItem::GetToggleImage(bool inState) const
{
    if (inState && !mIsSelected)
        if (juce::Image image = GetImageAttribute("img-pre-selected"); image.isValid())
            return image;
    return IMCBBrowserItem::GetToggleImage(inState);
}

void MCBBrowserItem::mouseEnter(const juce::MouseEvent& inEvent)
{
    IMCBBrowserItem::mouseEnter(inEvent);
    // The icon is a component of its own, so the hover is passed on by hand, with the event
    // converted to its coordinates. It then lights up wherever the pointer enters the row.
    if (mItemIcon != nullptr)
    {
        const juce::MouseEvent event = inEvent.getEventRelativeTo(mItemIcon);
        mItemIcon->SetHovered(true, &event);
    }
}

// The base class is told about every exit, but the item icon keeps its hover look while the
// pointer is on the delete icon. The icon's bounds and the event position are both in this item's
// coordinates, so they can be compared directly.
void MCBBrowserItem::mouseExit(const juce::MouseEvent& inEvent)
{
    IMCBBrowserItem::mouseExit(inEvent);
    // Onto the delete icon: the pointer is still over the item.
    if (mDeleteIcon != nullptr && mDeleteIcon->getBounds().contains(inEvent.getPosition()))
        return;
    if (mItemIcon != nullptr)
    {
        const juce::MouseEvent event = inEvent.getEventRelativeTo(mItemIcon);
        mItemIcon->SetHovered(false, &event);
    }
}

} // namespace Corvane::JuceCorvaneLib
