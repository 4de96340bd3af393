// The eight-position keyboard: its key pictures read from the key folders, the parts made,
// measured, stacked and scaled once the view exists, the positions that follow the key
// parameters, and presses and glissandi written to them.
#include "jucecorvanelib/src/widgets/EightPositionsKeyboard.h"
#include "jucecorvanelib/src/widgets/KeyboardPictures.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/SortedFolderEntries.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/PictureFiles.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kEightPositionsKeyboardSource = "jucecorvanelib/src/widgets/EightPositionsKeyboard";
// Stands in the stored picture paths where the size constant belongs. FillMapKeysInfos puts it in
// and GetKeyPositionImagePath replaces it again, so the same path serves when the size constant
// changes.
constexpr const char* kSizeMark = "__SIZE__";


// Goes on after each inserted text, so an inBy that contains inWhat is not replaced again.
std::string ReplaceAll(std::string inText, const std::string& inWhat, const std::string& inBy)
{
    // An empty search text would match at each position and the loop would not end.
    if (inWhat.empty())
        return inText;
    for (size_t at = 0; (at = inText.find(inWhat, at)) != std::string::npos; at += inBy.size())
        inText.replace(at, inWhat.size(), inBy);
    return inText;
}

// A decimal integer, the whole text; CException otherwise.
int DecimalPart(const std::string& inText, const std::string& inPath)
{
    // stoi stops at the first character that is not part of the number, so "12px" gives 12 with
    // used = 2; comparing used with the length rejects it. A leading sign is accepted.
    size_t used = 0;
    int value = 0;
    try
    {
        value = std::stoi(inText, &used, 10);
    }
    catch (const std::exception&)
    {
        // Text without digits and numbers too large for an int end in the same CException as
        // trailing characters.
        used = 0;
    }
    if (used == 0 || used != inText.size())
        throw CException("EightPositionsKeyboard: \"" + inText + "\" is not a number in " + inPath, kEightPositionsKeyboardSource, __LINE__);
    return value;
}
} // namespace

// ---- the key part -------------------------------------------------------------------------------

EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& inName, uint32_t inNote,
                                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                     uint32_t inParamId)
    : PictureKey(inName, inNote, inGenerator, inParamId, "EightPositionsKeyboard", "EightPositionsKeyboardKey")
{
}

EightPositionsKeyboardKey::~EightPositionsKeyboardKey() = default;

// Only pixels with an alpha of at least 64 count as the key, so a press on a transparent corner
// reaches the key behind it. The picture of the current position is tested, so the sensitive shape
// changes when the key or its left neighbours are pressed.
bool EightPositionsKeyboardKey::hitTest(int inX, int inY)
{
    CLOG("gui_event", 2, "Down  on component ", GetTitle());
    // Without a picture or a size there is nothing to scale by, and the base class decides.
    if (!mPositionImage.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return ButtonControlled::hitTest(inX, inY);
    // From component to picture pixels: x = 10 on a key 40 wide with a picture 80 wide reads
    // column 20.
    const int x = int(double(inX) * double(mPositionImage.getWidth()) / double(getWidth()));
    const int y = int(double(inY) * double(mPositionImage.getHeight()) / double(getHeight()));
    if (x < 0 || y < 0 || x >= mPositionImage.getWidth() || y >= mPositionImage.getHeight())
        return false;
    return mPositionImage.getPixelAt(x, y).getAlpha() >= 64;
}

// Stretches the picture over the bounds, the same mapping that hitTest uses to find the pixel
// under the mouse.
void EightPositionsKeyboardKey::PaintContent(juce::Graphics& g)
{
    if (mPositionImage.isValid())
        g.drawImage(mPositionImage, getLocalBounds().toFloat());
}

// inIndex counts from 0, while the file names count from 1. The size mark is filled in at each
// call, so the path follows the current size constant. An index outside the list is logged and
// gives an empty path.
std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(int inIndex) const
{
    if (inIndex >= 0 && size_t(inIndex) < mPositionPaths.size())
    {
        const std::string& path = mPositionPaths[size_t(inIndex)];
        if (path.empty())
            CLOG("internal", 4, "[EightPositionsKeyboard] Position path is an empty string");
        return ReplaceAll(path, kSizeMark, CorvaneImageManager::GetInstance()->GetSizeConstant());
    }
    CLOG("internal", 4,
         "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths size : ",
         mPositionPaths.size(), " , position : ", inIndex);
    return {};
}

// Loads even when the position is unchanged, which UpdateKeysLayout relies on. An empty path
// clears the picture: nothing is painted then, and hitTest falls back to the base class.
void EightPositionsKeyboardKey::LoadPositionImage()
{
    const std::string path = GetKeyPositionImagePath(mPosition);
    mPositionImage = path.empty() ? juce::Image() : LoadPictureFile(juce::File(path));
    repaint();
}

void EightPositionsKeyboardKey::SetKeyOn(bool inOn)
{
    if (inOn == mKeyOn)
        return;
    mKeyOn = inOn;
    UpdatePosition();
}

// The three states form the index of the picture: 1 for the key itself, 2 for the black key on its
// left, 4 for the white key on its left. A held key whose left white neighbour is also held has 1
// + 4 = 5, the picture numbered 6 in its name.
bool EightPositionsKeyboardKey::UpdatePosition()
{
    const int position = (mKeyOn ? 1 : 0) + (mLeftBlackPressed ? 2 : 0) + (mLeftWhitePressed ? 4 : 0);
    // An invalid picture is tried again even if the position is the same.
    if (position == mPosition && mPositionImage.isValid())
        return false;
    mPosition = position;
    LoadPositionImage();
    return true;
}

// Called on the parts of a key when the black key directly below it in pitch changes; see
// onSmartComponentToggled.
void EightPositionsKeyboardKey::SetLeftBlackPressed(bool inPressed)
{
    if (inPressed == mLeftBlackPressed)
        return;
    mLeftBlackPressed = inPressed;
    UpdatePosition();
}

// The same for the nearest white key on the left, even if a black key lies between.
void EightPositionsKeyboardKey::SetLeftWhitePressed(bool inPressed)
{
    if (inPressed == mLeftWhitePressed)
        return;
    mLeftWhitePressed = inPressed;
    UpdatePosition();
}

// ---- creation -----------------------------------------------------------------------------------

EightPositionsKeyboard* EightPositionsKeyboard::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    for (const char* name : {"img-path", "midi-first", "nb-keys"})
        XMLUtils::CheckRequiredAttribute(inNode->first_attribute(name), kEightPositionsKeyboardSource, __LINE__, name, inName);
    // Reads the element's own attributes, without a style; a missing one gives an empty string.
    const auto own = [&](const char* inAttribute) {
        const auto* attribute = inNode->first_attribute(inAttribute);
        return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
    };
    // An empty or malformed value throws CException, so optional attributes are tested for
    // emptiness before this is called.
    const auto integer = [&](const char* inAttribute) { return DecimalPart(own(inAttribute), inAttribute); };

    auto keyboard = std::make_unique<EightPositionsKeyboard>(inName, ioShared.mParamControllerGenerator,
                                                             uint32_t(params.mParamId), uint32_t(integer("midi-first")));
    if (!own("scale-keys-pos-x").empty())
        keyboard->mKeyPositionScale = std::stof(own("scale-keys-pos-x"));
    // The emptiness test comes first, which spares an absent attribute from the parsing that would
    // throw.
    keyboard->mTransparency = !own("transparency").empty() && integer("transparency") > 0;

    // The folder is the one holding "info.txt", found among the resource folders.
    const std::string p1 = ioShared.ResolveText(own("img-path"));
    const std::string p2 = ReplaceAll(p1, kSizeMark, CorvaneImageManager::GetInstance()->GetSizeConstant());
    std::string found;
    // "info.txt" serves to locate the folder; its content is not read here.
    if (!Resources::GetInstance()->FindFile(p2 + "/info.txt", found, false, true))
        found.clear();
    // The part before the last slash: "keys/info.txt" gives "keys". Without a slash the folder is
    // empty, and the test below throws.
    const std::string folder = found.substr(0, found.find_last_of('/') == std::string::npos ? 0 : found.find_last_of('/'));
    if (folder.empty() || !std::filesystem::is_directory(folder))
        throw CException(inName + ": key pictures not found: " + p2, kEightPositionsKeyboardSource, __LINE__);
    keyboard->FillMapKeysInfos(folder, integer("nb-keys"));
    keyboard->SetResizeMode(UsingScale);
    // The height of the keyboard is not known yet, so the ratio is computed in
    // UpdateAfterChildrenLoading. Marking it as known already now keeps the first black key press
    // from measuring it in the picture.
    if (!own("black-key-height").empty())
    {
        keyboard->mBlackKeyHeight = integer("black-key-height");
        keyboard->mBlackKeyRatioKnown = true;
    }
    return keyboard.release();
}

// The keyboard is itself the listener of its parts. They are children of mTransformed, so one
// transform scales them together.
EightPositionsKeyboard::EightPositionsKeyboard(const std::string& inName,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               uint32_t inFirstParam, uint32_t inFirstNote)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      mGenerator(inGenerator),
      mFirstParam(inFirstParam),
      mFirstNote(inFirstNote),
      mTransformed(inName + "_Transformed")
{
}

// The keyboard leaves the listener lists while the parts still exist, then deletes them through
// the container that owns them. Both pointers are null if the parts were not made.
EightPositionsKeyboard::~EightPositionsKeyboard()
{
    for (auto& [note, info] : mKeys)
        for (EightPositionsKeyboardKey* part : {info.mLower, info.mUpper})
            if (part != nullptr)
                part->RemoveListener(this);
    mTransformed.DeleteAllNamedChildren();
}

// Expects one folder per key, whose name has "key" and the MIDI note as its first two parts, with
// one picture per position and part inside. Fills mKeys with paths and x offsets only; the parts
// and their sizes come in InitAsynchronouslyAtTheEnd.
void EightPositionsKeyboard::FillMapKeysInfos(const std::string& inFolder, int inKeyCount)
{
    const std::string size = CorvaneImageManager::GetInstance()->GetSizeConstant();
    for (const auto& entry : SortedFolderEntries<std::filesystem::directory_iterator>(inFolder))
    {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        const std::vector<std::string> parts = SplitPictureName(name);
        // The first folder with another name ends the reading, so folders sorted after it are not
        // looked at.
        if (parts[0] != "key")
        {
            CLOG("gui", 4, "Folder found in EightPositionsKeyboard path is not a key : ", name);
            break;
        }
        // A name without a second part passes an empty string, which DecimalPart refuses with an
        // exception.
        const int note = DecimalPart(parts.size() > 1 ? parts[1] : std::string(), name);
        // Keys outside the requested range are skipped: a first note of 36 and 61 keys keep notes
        // 36 to 96.
        if (note < int(mFirstNote) || note >= int(mFirstNote) + inKeyCount)
            continue;
        for (const auto& file : SortedFolderEntries<std::filesystem::directory_iterator>(entry.path()))
        {
            const std::string full = file.path().string();
            const std::vector<std::string> stem = SplitPictureName(file.path().stem().string());
            // Stored without the current size, so that the path can be resolved for another one
            // later.
            const std::string generic = size.empty() ? full : ReplaceAll(full, size, kSizeMark);
            bool lower = false;
            int position = 0, x = 0;
            // A name split into lower, pos, 3, x and 120 is the lower part at position 3 with its
            // left edge at 120. A first word other than "lower" means the upper part, as does the
            // shorter form without that word.
            if (stem.size() >= 5 && stem[1] == "pos" && stem[3] == "x")
            {
                lower = stem[0] == "lower";
                position = DecimalPart(stem[2], full);
                x = DecimalPart(stem[4], full);
            }
            else if (stem.size() >= 4 && stem[0] == "pos" && stem[2] == "x")
            {
                position = DecimalPart(stem[1], full);
                x = DecimalPart(stem[3], full);
            }
            else
            {
                // No half-filled map is left behind when a name is malformed.
                mKeys.clear();
                throw CException("EightPositionsKeyboard bitmap name not well formed : "
                                 "key_up_MIDI_bounds_POSXSTART_POSXEND " + full,
                                 kEightPositionsKeyboardSource, __LINE__);
            }
            // Positions are numbered 1 to 8 in the names; another number has no place.
            if (position < 1 || position > 8)
                throw CException("EightPositionsKeyboard position " + std::to_string(position) +
                                     " outside 1..8 in " + full,
                                 kEightPositionsKeyboardSource, __LINE__);
            // The entry is created by the first picture of the key, so a key folder without files
            // adds no key.
            KeyInfo& info = mKeys[uint32_t(note)];
            (lower ? info.mLowerPaths : info.mUpperPaths)[size_t(position - 1)] = generic;
            // Both parts of a key share one x per position, and the file read last sets it; the
            // two names should therefore carry the same number.
            info.mX[size_t(position - 1)] = x;
        }
    }
    mPresses.clear();
    CheckKeyCount(mKeys, inKeyCount, mFirstNote, kEightPositionsKeyboardSource);
}

void EightPositionsKeyboard::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Applies when the element gives the height of the black keys: 90 in a keyboard 150 high makes
    // 0.6. Without a height the ratio is left as it was.
    if (mBlackKeyRatioKnown && getHeight() > 0)
        mBlackKeyRatio = float(mBlackKeyHeight) / float(getHeight());
}

// ---- the parts ----------------------------------------------------------------------------------

void EightPositionsKeyboard::InitAsynchronouslyAtTheEnd()
{
    // A total width of 0 or more marks the parts as made, so a repeated call does not create them
    // twice.
    if (mTotalWidth >= 0)
        return;   // the parts exist
    DeleteAllNamedChildren();
    // Leaves both values as they were when the size of the file cannot be read.
    const auto sizeOf = [](const std::string& inPath, int& ioWidth, int& ioHeight) {
        if (const auto size = CorvaneImageManager::GetImageFileSize(inPath))
        {
            ioWidth = size->first;
            ioHeight = size->second;
        }
    };
    int total = 0;
    uint32_t w = 0;
    for (auto& [note, info] : mKeys)
    {
        // Both parts of a key share one parameter, and the keys take consecutive ids in the order
        // of the map: from 100 on, the third key has 102.
        const uint32_t id = mFirstParam + w++;
        const std::string name = GetTitle() + "_" + std::to_string(note) + "_";
        // Black keys consist of an upper part alone. A white key has a lower part if there is a
        // lower picture for its first position.
        if (!IsBlack(int(note)) && !info.mLowerPaths[0].empty())
            info.mLower = new EightPositionsKeyboardKey(name + "Lower", note, mGenerator, id);
        info.mUpper = new EightPositionsKeyboardKey(name + "Upper", note, mGenerator, id);
        // Stops at the first position without an upper picture, since mPositionPaths must have no
        // gaps for its index to equal the position.
        for (size_t k = 0; k < 8 && !info.mUpperPaths[k].empty(); ++k)
        {
            info.mUpper->mPositionPaths.push_back(info.mUpperPaths[k]);
            sizeOf(info.mUpper->GetKeyPositionImagePath(int(k)), info.mWidth[k], info.mUpperHeight[k]);
            // The drawing ends at the rightmost edge of the upper pictures: x = 1200 with a width
            // of 24 gives 1224 picture pixels.
            total = std::max(total, info.mX[k] + info.mWidth[k]);
            if (info.mLower != nullptr && !info.mLowerPaths[k].empty())
            {
                info.mLower->mPositionPaths.push_back(info.mLowerPaths[k]);
                // Writes to the same width as the upper part, so where both exist the lower
                // picture sets the width of both.
                sizeOf(info.mLower->GetKeyPositionImagePath(int(k)), info.mWidth[k], info.mLowerHeight[k]);
            }
        }
    }
    // From here on UpdateKeysLayout takes effect, provided that the drawing has a width.
    mTotalWidth = total;
    mTransformed.setVisible(true);
    addAndMakeVisible(mTransformed);
    mTransformed.toFront(false);

    const int n = int(mKeys.size());
    int i = 0;
    for (auto& [note, info] : mKeys)
    {
        // In JUCE -1 adds in front of the siblings and 0 behind them. With transparency the left
        // half is therefore stacked upwards and the right half downwards, so the overlaps run
        // towards the middle from both sides; for 61 keys the first 30 get -1. Without
        // transparency each part goes behind those before it.
        const int z = mTransparency && i++ < n / 2 ? -1 : 0;
        for (EightPositionsKeyboardKey* part : {info.mUpper, info.mLower})
        {
            if (part == nullptr)
                continue;
            part->AddListener(this);
            // Takes over a key that is already on when the view is made; the upper part's state
            // counts for both.
            part->SetKeyOn(info.mUpper->GetToggleState());
            part->setVisible(true);
            mTransformed.addChildComponent(part, z);
            UpdateKey(note);
            // addChildComponent alone does not take ownership. The named children do, and the
            // destructor deletes the parts through them.
            mTransformed.AddNamedChild(part);
        }
    }
    UpdateKeysLayout();

    // Finds a part by its offset from the first note; null for a missing key or one without a
    // lower part.
    const auto part = [&](int inK, bool inLower) -> EightPositionsKeyboardKey* {
        const auto found = mKeys.find(mFirstNote + uint32_t(inK));
        return found == mKeys.end() ? nullptr : inLower ? found->second.mLower : found->second.mUpper;
    };
    const auto front = [](EightPositionsKeyboardKey* inPart) {
        if (inPart != nullptr)
            inPart->toFront(false);
    };
    const auto white = [&](int inK) { return !IsBlack(int(mFirstNote) + inK); };
    // Works from both ends towards the middle, and what is raised later lies on top. At each step
    // the upper part of the inner neighbour comes forward and then the lower part of the outer
    // key.
    for (int j = 0; j < n / 2; ++j)
    {
        front(part(j + 1, false));
        front(part(n - 2 - j, false));
        front(part(j, true));
        front(part(n - 1 - j, true));
        // Two adjacent white keys have no black key between them, so the inner upper part is
        // raised again above the lower part just brought forward. From a first note of 36, j = 4
        // does this for notes 40 and 41.
        if (white(j) && white(j + 1))
            front(part(j + 1, false));
        if (white(n - 1 - j) && white(n - 2 - j))
            front(part(n - 2 - j, false));
    }
    // With an odd number of keys the loop does not raise the lower part of the middle one: for 61
    // keys it stops at offsets 29 and 31, leaving 30.
    if (n >= 2 && white(n / 2))
        front(part(n / 2, true));
    SetResizeMode(Resizing);
}

void EightPositionsKeyboard::UpdateLayout()
{
    // The keys' own layout replaces the children's: the container is scaled as a whole.
    UpdateKeysLayout();
}

// Keeps the parts in picture pixels and scales their container, so bounds, offsets and picture
// sizes need no conversion of their own.
void EightPositionsKeyboard::UpdateKeysLayout()
{
    // The parts do not exist yet or have no width; this also avoids the division by zero below.
    if (mTotalWidth < 1)
        return;
    // For a keyboard 612 wide and a drawing of 1224 this is 0.5. With a position scale of 1 and a
    // height of 100, the container becomes 200 high and is shown at half its size.
    mScaleX = float(getWidth()) / float(mTotalWidth);
    const float s = mScaleX * mKeyPositionScale;
    // The container holds the drawing in picture pixels, as high as the keyboard at its scale;
    // it is sized before the parts are placed in it.
    mTransformed.setBounds(0, 0, mTotalWidth, s > 0.0f ? int(float(getHeight()) / s) : 0);
    mTransformed.setTransform(juce::AffineTransform::scale(s));
    for (auto& [note, info] : mKeys)
    {
        // UpdateKey skips the loading when the position is unchanged, so the pictures are loaded
        // explicitly below to follow the current size constant.
        UpdateKey(note);
        for (EightPositionsKeyboardKey* part : {info.mUpper, info.mLower})
            if (part != nullptr)
                part->LoadPositionImage();
    }
    mTransformed.repaint();
    repaint();
}

// Chooses the picture and then the bounds that go with it, as x and size differ between positions.
// The note must be in mKeys, because the lookup would otherwise add an empty entry.
void EightPositionsKeyboard::UpdateKey(uint32_t inNote)
{
    KeyInfo& info = mKeys[inNote];
    // The parts are not made yet.
    if (info.mUpper == nullptr)
        return;
    info.mUpper->UpdatePosition();
    if (info.mLower != nullptr)
        info.mLower->UpdatePosition();
    // The upper part's position serves both parts, which receive the same states in
    // onSmartComponentToggled. It lies in 0 to 7, the size of the arrays.
    const size_t p = size_t(info.mUpper->GetPosition());
    info.mUpper->setBounds(info.mX[p], 0, info.mWidth[p], info.mUpperHeight[p]);
    if (info.mLower != nullptr)
        info.mLower->setBounds(info.mX[p], 0, info.mWidth[p], info.mLowerHeight[p]);
}

// ---- presses ------------------------------------------------------------------------------------

uint32_t EightPositionsKeyboard::ComputeVelocity(int inBlack, bool inExempt, int& ioY, int& ioHeight)
{
    float ratio = float(ioY) / float(ioHeight);
    if (inBlack != 0 && !inExempt)
        ratio = float(ioY) / (float(ioHeight) * mBlackKeyRatio);
    const float v = ratio < kSmallestFraction ? kSmallestFraction : std::min(ratio, 1.0f);
    return uint32_t(v * 127.0f);
}

// The lower on the key, the louder: y = 50 on a height of 100 gives 63.5, cut to 63. Positions
// below the end of the height stay at 127, and those at the top are raised to the smallest
// fraction. inHeight must not be 0.
uint32_t EightPositionsKeyboard::VelocityOver(float inY, float inHeight) const
{
    const float ratio = inY / inHeight;
    return uint32_t(127.0f * (ratio < kSmallestFraction ? kSmallestFraction : std::min(ratio, 1.0f)));
}

void EightPositionsKeyboard::MeasureBlackKeyRatio(const EightPositionsKeyboardKey& inKey)
{
    // The first row from row 10 down that is wholly transparent below an opaque one ends the
    // black key's body.
    mBlackKeyRatio = 1.0f;
    // Set before the picture is examined, so the measurement happens once even if there is no
    // picture; the ratio is then 1, the full height.
    mBlackKeyRatioKnown = true;
    const juce::Image& image = inKey.GetPositionImage();
    if (!image.isValid())
        return;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    bool seenOpaque = false;
    for (int row = 10; row < image.getHeight(); ++row)
    {
        bool opaque = false;
        for (int x = 0; x < image.getWidth() && !opaque; ++x)
            opaque = pixels.getPixelColour(x, row).getAlpha() > 0;
        // Transparent rows before the first opaque one are the margin above the key and do not end
        // it.
        if (opaque)
            seenOpaque = true;
        else if (seenOpaque)
        {
            // A body that ends at row 120 of a picture 200 high gives 0.6. If no such row follows,
            // the ratio remains 1.
            mBlackKeyRatio = float(row) / float(image.getHeight());
            return;
        }
    }
}


// inParentKey is the key on which the mouse went down and identifies the press. inKeyNum is the
// key sounding now, which differs from it after a glissando. A note without a part is logged and
// leaves the press unchanged.
void EightPositionsKeyboard::NoteOnMouse(uint32_t inKeyNum, uint32_t inVelocity, uint32_t inParentKey)
{
    const auto found = mKeys.find(inKeyNum);
    if (found == mKeys.end() || found->second.mUpper == nullptr)
    {
        CLOG("midi", 4, "Midi Note sent not enabled on EightPositionsKeyboard\n[LOG] ## inKeyNum = ", inKeyNum,
             "\n[LOG] ## inParentKey = ", inParentKey);
        return;
    }
    mPresses[inParentKey].mCurrentNote = inKeyNum;
    WriteKeyValue(*found->second.mUpper, float(inVelocity) * kSmallestFraction, "EightPositionsKeyboard");
}

// Ends the note that the press is sounding, which need not be the key it began on. The press
// itself stays, so that a drag can start the next note under the same parent.
void EightPositionsKeyboard::NoteOffMouse(uint32_t inParentKey)
{
    const auto press = mPresses.find(inParentKey);
    // The largest 32-bit value stands for no press; it is no MIDI note, so the lookup fails and
    // the case is logged.
    const uint32_t current = press != mPresses.end() ? press->second.mCurrentNote : 4294967295u;
    const auto found = mKeys.find(current);
    if (found == mKeys.end() || found->second.mUpper == nullptr)
    {
        CLOG("midi", 4, "Midi Note sent not enabled on EightPositionsKeyboard\n[LOG] ## key = ", current);
        return;
    }
    WriteKeyValue(*found->second.mUpper, 0.0f, "EightPositionsKeyboard");
}

void EightPositionsKeyboard::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (part == nullptr)
        return;
    const uint32_t a = part->GetNote();
    const bool black = IsBlack(int(a));
    // Measured at the first press of a black key, unless the element gave a height.
    if (!mBlackKeyRatioKnown && black)
        MeasureBlackKeyRatio(*part);
    // A black key reaches full velocity at the end of its visible body: a part 200 high with a
    // ratio of 0.6 is measured over 120.
    const float h = float(part->getHeight()) * (black ? mBlackKeyRatio : 1.0f);
    NoteOnMouse(a, VelocityOver(float(inEvent.getPosition().y), h), a);
    // Kept in the coordinates of the container, so that a later position over another key can be
    // compared with it.
    mPresses[a].mAnchor = inEvent.getPosition() + part->getPosition();
}

void EightPositionsKeyboard::onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (part == nullptr)
        return;
    // The note must end before the press is erased, since the press holds the note to end. JUCE
    // sends the release to the part that was pressed, wherever the mouse is by then.
    NoteOffMouse(part->GetNote());
    mPresses.erase(part->GetNote());
}

// Glissando: the events keep coming from the part first pressed, so the key now under the mouse
// has to be looked up.
void EightPositionsKeyboard::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (part == nullptr)
        return;
    const uint32_t a = part->GetNote();
    const juce::Point<int> at = part->getPosition() + inEvent.getPosition();
    const float s = mScaleX * mKeyPositionScale;
    // getComponentAt expects keyboard coordinates, so picture pixels are scaled first: x = 400 at
    // a scale of 0.5 asks at 200. Its search uses hitTest and so respects the shape of the keys.
    auto* target = dynamic_cast<EightPositionsKeyboardKey*>(getComponentAt(int(s * float(at.x)), int(s * float(at.y))));
    const auto press = mPresses.find(a);
    // Outside the keys the current note simply goes on sounding.
    if (target == nullptr || press == mPresses.end())
        return;
    const uint32_t b = target->GetNote(), c = press->second.mCurrentNote;
    const juce::Point<int> anchor = press->second.mAnchor;
    const int y = at.y - target->getY();
    const bool blackB = IsBlack(int(b)), blackC = IsBlack(int(c));
    // The mouse must have moved from the anchor towards the new key: right for a higher note, left
    // for a lower one, up onto a black key, down onto a white one. With the mouse still at the
    // anchor no test holds, so a key that changes its shape when pressed does not switch the note
    // by itself. The same key gives no change either.
    const bool changes = (b > c && at.x > anchor.x) || (b < c && at.x < anchor.x) ||
                         (blackB && !blackC && y < anchor.y) || (!blackB && blackC && y > anchor.y);
    if (!changes)
        return;
    press->second.mAnchor = at;
    CLOG("gui_event", 2, "Drag kbd - release note ", c);
    // Must come before NoteOnMouse, which overwrites the current note that is to be released here.
    NoteOffMouse(a);
    const uint32_t velocity = VelocityOver(float(y), float(target->getHeight()) * (blackB ? mBlackKeyRatio : 1.0f));
    CLOG("gui_event", 2, "Drag event from ", a, " to ", b, "(velo:", velocity, ")");
    // The new note stays filed under the first key a, where the next drag and the release will
    // look for it.
    NoteOnMouse(b, velocity, a);
}

// Carries a parameter change to the picture of the key and to that of its right neighbour, whose
// position depends on whether the key on its left is down. It runs for changes of the toggle
// state, not for the mouse presses themselves.
void EightPositionsKeyboard::onSmartComponentToggled(SmartComponent* inComponent)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (part == nullptr)
        return;
    const uint32_t a = part->GetNote();
    const bool on = part->GetToggleState();
    // Both parts of a key are on together, whichever of them heard its parameter.
    const KeyInfo& info = mKeys[a];
    for (EightPositionsKeyboardKey* side : {info.mUpper, info.mLower})
        if (side != nullptr)
            side->SetKeyOn(on);
    UpdateKey(a);
    // The note must exist, as the result of the search is used unchecked; the callers test with
    // count first.
    const auto neighbour = [&](uint32_t inNote, bool inBlackFlag) {
        const auto found = mKeys.find(inNote);
        for (EightPositionsKeyboardKey* side : {found->second.mUpper, found->second.mLower})
            if (side != nullptr)
                inBlackFlag ? side->SetLeftBlackPressed(on) : side->SetLeftWhitePressed(on);
        UpdateKey(inNote);
    };
    // To the right of a black key there is a white one, which learns that its left black key
    // changed: note 61 affects 62.
    if (IsBlack(int(a)))
    {
        if (mKeys.count(a + 1) != 0)
            neighbour(a + 1, true);
        return;
    }
    if (mKeys.count(a + 1) == 0)
        return;
    // The next white key on the right: 60 skips the black 61 and affects 62, while 64 is followed
    // directly by the white 65.
    const uint32_t right = IsBlack(int(a + 1)) ? a + 2 : a + 1;
    // The skipped black key may be the last one of the keyboard.
    if (mKeys.count(right) != 0)
        neighbour(right, false);
}

} // namespace Corvane::JuceCorvaneLib
