// The image keyboard: its creation from the key pictures of its folder, the keys made, stacked and
// laid out once the view exists, presses and glissandi written to the key parameters, and the
// pressed geometry of the keys whose parameters are on.
#include "jucecorvanelib/src/widgets/Keyboard.h"
#include "jucecorvanelib/src/widgets/KeyboardPictures.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/SortedFolderEntries.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <climits>
#include <cmath>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kKeyboardSource = "jucecorvanelib/src/widgets/Keyboard";
constexpr const char* kShortForm = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
constexpr const char* kLongForm = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top ";


// The previous white key's distance below a white note (0: a black note).
int PreviousWhiteDistance(uint32_t inNote)
{
    // A black note gives 0, which callers read as "no pair". Note 65: 65 % 12 = 5 gives 1, so the
    // previous white key is 64; note 62 gives 2, so it is 60.
    static const int kDistance[12] = {1, 0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2};
    return kDistance[inNote % 12];
}
} // namespace

// ---- the key ------------------------------------------------------------------------------------

KeyboardKey::KeyboardKey(const std::string& inName, uint32_t inNote,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : PictureKey(inName, inNote, inGenerator, inParamId, "Keyboard", "KeyboardKey")
{
    SetResizeMode(UsingScale);
}

// ---- creation -----------------------------------------------------------------------------------

Keyboard* Keyboard::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    for (const char* name : {"img-path", "midi-first", "nb-keys"})
        XMLUtils::CheckRequiredAttribute(inNode->first_attribute(name), kKeyboardSource, __LINE__, name, inName);
    const auto own = [&](const char* inAttribute) {
        const auto* attribute = inNode->first_attribute(inAttribute);
        return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
    };
    // atoi gives 0 for a missing or non-numeric attribute, so an absent "transparency" or
    // "adjust-spacing" reads as off.
    const auto integer = [&](const char* inAttribute) { return std::atoi(own(inAttribute).c_str()); };

    // Held by unique_ptr until the end, so that an exception from an attribute or from ScanFolder
    // frees the half-built keyboard; release() then hands it to the caller.
    auto keyboard = std::make_unique<Keyboard>(inName, ioShared.mParamControllerGenerator, uint32_t(params.mParamId),
                                               uint32_t(integer("midi-first")));
    // Must be set before ScanFolder, which multiplies the x positions by it as it reads them.
    // Without the attribute the scale stays 1.
    if (!own("scale-keys-pos-x").empty())
        keyboard->mScaleX = std::stof(own("scale-keys-pos-x"));
    keyboard->mTransparency = integer("transparency") > 0;
    keyboard->mAdjustSpacing = integer("adjust-spacing") > 0;
    keyboard->mMinimalSpacing = XMLUtils::GetBoundedAttribute<int>("minimal-spacing", inNode, nullptr, 0, INT_MAX);
    if (const auto* margin = XMLUtils::FindAttribute("drag-margin", inNode, style))
        keyboard->mDragMargin = int(VodizivUdo::ArithmeticExpression::Evaluate(
            std::string(margin->value(), margin->value_size()), ioShared.mDoubleConstants));
    bool only200 = true;
    if (const auto* flag = XMLUtils::FindAttribute("only-200p-images", inNode, style))
        only200 = VodizivUdo::ArithmeticExpression::ParseBool(std::string(flag->value(), flag->value_size()),
                                                              "only-200p-images", "only-200p-images",
                                                              ioShared.mDoubleConstants);

    // The folder: the path with the builder's strings applied, "__SIZE__" the current size
    // folder, found among the resource folders.
    const std::string p1 = ioShared.ResolveText(own("img-path"));
    std::string p2 = p1;
    const std::string& size = CorvaneImageManager::GetInstance()->GetSizeConstant();
    // Replaces each occurrence in turn; 8 is the length of "__SIZE__".
    for (size_t at; (at = p2.find("__SIZE__")) != std::string::npos;)
        p2.replace(at, 8, size);
    std::string found;
    // The found path must contain p2 literally, because the root folder is cut out of it just in
    // front of p2.
    if (!Resources::GetInstance()->FindFile(p2, found, false, true) || found.find(p2) == std::string::npos)
        throw CException(inName + ": key pictures not found: " + p2, kKeyboardSource, __LINE__);
    const std::string root = found.substr(0, found.find(p2));
    keyboard->ScanFolder(only200 ? found : root + p1, integer("nb-keys"));
    return keyboard.release();
}

Keyboard::Keyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   uint32_t inFirstParam, uint32_t inFirstNote)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      mGenerator(inGenerator),
      mFirstParam(inFirstParam),
      mFirstNote(inFirstNote)
{
}

// Undoes the AddListener calls of InitAsynchronouslyAtTheEnd, so that no key keeps a pointer to a
// destroyed keyboard. The key pointers are still null if that method never ran.
Keyboard::~Keyboard()
{
    for (auto& [note, record] : mKeys)
    {
        if (record.mKey != nullptr)
            record.mKey->RemoveListener(this);
        if (record.mBottomKey != nullptr)
            record.mBottomKey->RemoveListener(this);
    }
}

// Builds mKeys from the file names alone; no picture is loaded here. "key_up_60_bounds_125_140"
// gives note 60 its released picture and the released x 125, or 62 with a scale of 0.5 since the
// product is truncated. The sixth part, the x end, is not read. Folders, short names and notes
// outside the range are skipped, while a malformed key name throws.
void Keyboard::ScanFolder(const std::string& inFolder, int inKeyCount)
{
    // Empties the keys before throwing, so a failed scan leaves no partial set behind.
    const auto fail = [this](const char* inForm, const std::string& inPath) {
        mKeys.clear();
        throw CException(std::string(inForm) + inPath, kKeyboardSource, __LINE__);
    };
    for (const auto& entry : SortedFolderEntries<std::filesystem::directory_iterator>(inFolder))
    {
        if (entry.is_directory())
            continue;
        const std::string stem = entry.path().stem().string();
        const std::vector<std::string> parts = SplitPictureName(stem);
        // Names with fewer than five parts are taken for unrelated files and ignored; from five
        // parts on, the name has to follow the key form.
        if (parts.size() < 5)
            continue;
        const std::string path = inFolder + "/" + stem + entry.path().extension().string();
        if (parts[0] != "key" || parts[3] != "bounds")
            fail(kShortForm, path);
        const int note = std::stoi(parts[2]);
        // The range is half open: first note 36 with 49 keys accepts 36 to 84. Notes outside it do
        // not count towards the key count checked at the end.
        if (note < int(mFirstNote) || note >= int(mFirstNote) + inKeyCount)
            continue;
        const bool down = parts[1] == "down";
        if (!down && parts[1] != "up")
            fail(kShortForm, path);
        // Creates the record at the first picture of a note; the note's other pictures then fill
        // in the same record.
        KeyRecord& record = mKeys[uint32_t(note)];
        std::string& image = down ? record.mPressedImage : record.mReleasedImage;
        std::string& bottom = down ? record.mPressedBottomImage : record.mReleasedBottomImage;
        // Seven parts means that a "_top" or "_bottom" suffix is present. The top picture goes
        // into the same field as a whole-key picture, so mKey shows the top half on split
        // keyboards and the entire key on the others.
        if (parts.size() == 7)
        {
            if (parts[6] == "top")
                image = path;
            else if (parts[6] == "bottom")
                bottom = path;
            else
                fail(kLongForm, path);
            // One released half is enough to make the whole keyboard split, and the flag is not
            // reset by later files. Pressed halves alone do not set it.
            mSplitKeys = mSplitKeys || !down;
        }
        else
            image = path;
        (down ? record.mPressedX : record.mReleasedX) = int(mScaleX * float(std::stoi(parts[4])));
    }
    mPresses.clear();
    // Every note kept lies within the range, so a matching count also proves that no note is
    // missing. The parameter numbering and the stacking of split keys rely on this.
    CheckKeyCount(mKeys, inKeyCount, mFirstNote, kKeyboardSource);
}

// ---- the keys -----------------------------------------------------------------------------------

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    if (mKeysCreated)
        return;
    // Set before the work starts, so that a second call cannot create the keys again.
    mKeysCreated = true;
    uint32_t position = 0;
    for (auto& entry : mKeys)
    {
        // Plain variables: the lambda below captures them (clang 14 captures no structured binding).
        const uint32_t note = entry.first;
        KeyRecord& record = entry.second;
        // The map runs in ascending note order, so the lowest note gets mFirstParam and the
        // following ones the next ids. With first note 36, note 40 gets mFirstParam + 4.
        const uint32_t id = mFirstParam + position++;
        // Hovering uses the same picture as the plain state, so moving the mouse over a key does
        // not change its look. Both halves of a split key get the same parameter id and therefore
        // switch together.
        const auto make = [&](const std::string& inName, const std::string& inOn, const std::string& inOff) {
            auto* key = new KeyboardKey(inName, note, mGenerator, id);
            key->SetImageAttributeFromPath("img-on", inOn);
            key->SetImageAttributeFromPath("img-hover-on", inOn);
            key->SetImageAttributeFromPath("img-off", inOff);
            key->SetImageAttributeFromPath("img-hover-off", inOff);
            return key;
        };
        const std::string name = GetTitle() + "_" + std::to_string(note);
        record.mKey = make(name, record.mPressedImage, record.mReleasedImage);
        if (mSplitKeys && !record.mPressedBottomImage.empty())
            record.mBottomKey = make(name + "_Bottom", record.mPressedBottomImage, record.mReleasedBottomImage);
    }
    KeyRecord& first = mKeys[mFirstNote];
    // The leftmost start of the first key becomes x 0 for the whole keyboard. With pressed 98 and
    // released 100 the origin is 98, which puts the released key at 2 and the pressed one at 0.
    mOriginX = std::min(first.mPressedX, first.mReleasedX);
    const int n = int(mKeys.size());
    int i = 0;
    for (auto& [note, record] : mKeys)
    {
        record.mPressedX -= mOriginX;
        record.mReleasedX -= mOriginX;
        // In JUCE -1 inserts in front of the other children and 0 behind them. Without
        // transparency each key goes behind the lower notes. With it, the lower half stacks
        // upwards and the upper half downwards: four keys end up, front to back, as 1, 0, 2, 3.
        const int z = mTransparency && i++ < n / 2 ? -1 : 0;
        for (KeyboardKey* key : {record.mKey, record.mBottomKey})
        {
            if (key == nullptr)
                continue;
            key->AddListener(this);
            key->setVisible(true);
            addChildComponent(key, z);
            // The released picture gives the first bounds. They are needed before UpdateLayout,
            // which takes each key's x from the component and skips keys with no width.
            const juce::Image off = key->GetImageAttribute("img-off");
            key->setBounds(record.mReleasedX, 0, off.getWidth(), off.getHeight());
            AddNamedChild(key);
        }
    }
    // Restacks split keys from both ends towards the middle. Each toFront puts a key above all
    // those raised earlier, so the order of the calls decides what covers what.
    if (mSplitKeys)
    {
        const auto key = [&](int inK) -> KeyRecord* {
            const auto found = mKeys.find(mFirstNote + uint32_t(inK));
            return found != mKeys.end() ? &found->second : nullptr;
        };
        const auto front = [](KeyboardKey* inKey) {
            if (inKey != nullptr)
                inKey->toFront(false);
        };
        const auto white = [&](int inK) { return !IsBlack(int(mFirstNote) + inK); };
        // j stays below n / 2, so j + 1 and n - 2 - j lie within 0..n - 1 and key() finds a record
        // for each; that is why its result is not tested here.
        for (int j = 0; j < n / 2; ++j)
        {
            front(key(j + 1)->mKey);
            front(key(n - 2 - j)->mKey);
            // The bottom halves come after the neighbours' top parts and so cover them. A key
            // without a bottom half passes null, which front ignores.
            front(key(j)->mBottomKey);
            front(key(n - 1 - j)->mBottomKey);
            // Two adjacent white keys, such as E and F, have no black key between them; the inner
            // one is raised again so that it lies above the outer one's bottom half.
            if (white(j) && white(j + 1))
                front(key(j + 1)->mKey);
            if (white(n - 1 - j) && white(n - 2 - j))
                front(key(n - 2 - j)->mKey);
        }
        // With an odd count the loop does not reach the middle key's bottom half: for five keys it
        // raises those of 0, 4, 1 and 3, and this line adds 2.
        if (n >= 2 && white(n / 2))
            front(key(n / 2)->mBottomKey);
    }
    UpdateLayout();
}

void Keyboard::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    for (auto& entry : mKeys)
    {
        const uint32_t note = entry.first;
        KeyRecord& record = entry.second;
        // Skips keys not yet created, since a layout can run before InitAsynchronouslyAtTheEnd,
        // and keys whose picture gave them no width.
        if (record.mKey == nullptr || record.mKey->getWidth() <= 0)
            continue;
        const auto geometry = [&](const char* inImage, KeyGeometry& outGeometry) {
            const juce::Image image = record.mKey->GetImageAttribute(inImage);
            // Scales by height and keeps the proportions: a 40 x 200 picture on a keyboard 100
            // high gives 20 x 100. A missing picture has height 0 and gets scale 0 instead of a
            // division by zero.
            const float scale = image.getHeight() > 0 ? float(getHeight()) / float(image.getHeight()) : 0.0f;
            outGeometry.mX = record.mKey->getX();
            outGeometry.mWidth = int(double(image.getWidth()) * double(scale));
            outGeometry.mHeight = int(double(image.getHeight()) * double(scale));
        };
        geometry("img-on", record.mPressed);
        geometry("img-off", record.mReleased);
        // Comes after both geometries are stored, since it picks one of them by the key's current
        // state.
        ApplyKeyBounds(note, record.mKey->GetToggleState());
    }
    // Needs the fresh geometry of all keys, because it compares neighbours, so it cannot move into
    // the loop above.
    if (mAdjustSpacing)
        AdjustSpacing();
}

// Evens out the gaps between neighbouring white keys by changing the width of the left key of each
// pair; the x positions stay. Gaps of 3 and 5 with a minimum of 2 give the target 3, so the key
// before the gap of 5 grows by 2. With a minimum of 4, the key before the gap of 3 shrinks by 1
// instead.
void Keyboard::AdjustSpacing()
{
    const auto forEachPair = [this](const std::function<void(KeyRecord&, KeyRecord&)>& inCall) {
        for (auto& [note, record] : mKeys)
        {
            const int d = PreviousWhiteDistance(note);
            // The test against d keeps the unsigned subtraction from wrapping at the lowest notes.
            // The first white key has no predecessor in the map and forms no pair.
            const auto previous = d > 0 && note >= uint32_t(d) ? mKeys.find(note - uint32_t(d)) : mKeys.end();
            if (d > 0 && record.mKey != nullptr && record.mKey->getWidth() > 0 && previous != mKeys.end())
                inCall(record, previous->second);
        }
    };
    const auto gapOf = [](const KeyRecord& inKey, const KeyRecord& inPrevious) {
        return inKey.mPressed.mX - inPrevious.mPressed.mX - inPrevious.mPressed.mWidth;
    };
    int smallest = 1000;
    forEachPair([&](KeyRecord& inKey, KeyRecord& inPrevious) { smallest = std::min(smallest, gapOf(inKey, inPrevious)); });
    const int target = std::max(mMinimalSpacing, smallest);
    forEachPair([&](KeyRecord& inKey, KeyRecord& inPrevious) {
        const int gap = gapOf(inKey, inPrevious);
        if (gap == target)
            return;
        // A white key is the left one of a single pair, so changing its width alters that gap
        // only, and the order of the pairs does not matter. Pressed and released widths change by
        // the same amount.
        inPrevious.mPressed.mWidth += gap - target;
        inPrevious.mReleased.mWidth += gap - target;
        if (inPrevious.mKey != nullptr)
            ApplyKeyBounds(inPrevious.mKey->GetNote(), false);
    });
}

// Both halves of a split key get the same bounds and the top is always 0; the drag code depends on
// that when it compares heights across keys.
void Keyboard::ApplyKeyBounds(uint32_t inNote, bool inPressed)
{
    const auto found = mKeys.find(inNote);
    if (found == mKeys.end())
        return;
    const KeyGeometry& g = inPressed ? found->second.mPressed : found->second.mReleased;
    for (KeyboardKey* key : {found->second.mKey, mSplitKeys ? found->second.mBottomKey : nullptr})
        if (key != nullptr)
            key->setBounds(g.mX, 0, g.mWidth, g.mHeight);
}

// ---- presses ------------------------------------------------------------------------------------

uint32_t Keyboard::ComputeVelocity(int inBlack, bool inExempt, int& ioY, int& ioHeight)
{
    // A press at y 50 on a key 200 high gives 0.25 and velocity 31 on a white key, but 0.5 and 63
    // on a black one, which reaches 127 from half its height down.
    float ratio = float(ioY) / float(ioHeight);
    if (inBlack != 0 && !inExempt)
        ratio = 2.0f * float(ioY) / float(ioHeight);
    const float v = ratio < kSmallestFraction ? kSmallestFraction : std::min(ratio, 1.0f);
    return uint32_t(v * 127.0f);
}


// inParentKey is the key on which the mouse button went down and identifies the press; inNote is
// the note to sound, which differs from it once a drag has moved on. An unknown note is logged and
// leaves the press unchanged.
void Keyboard::NoteOnMouse(uint32_t inNote, uint32_t inVelocity, uint32_t inParentKey)
{
    const auto found = mKeys.find(inNote);
    if (found == mKeys.end() || found->second.mKey == nullptr)
    {
        CLOG("midi", 4, "Midi Note sent not enabled on Keyboard", inNote, " ", inParentKey);
        return;
    }
    mPresses[inParentKey].mCurrentNote = int(inNote);
    WriteKeyValue(*found->second.mKey, float(inVelocity) * kSmallestFraction, "Keyboard");
}

// Releases whatever note the press currently sounds, not necessarily the parent key's own. A press
// that is not recorded gives -1 and ends in the log line.
void Keyboard::NoteOffMouse(uint32_t inParentKey)
{
    const auto press = mPresses.find(inParentKey);
    const int current = press != mPresses.end() ? press->second.mCurrentNote : -1;
    const auto found = current >= 0 ? mKeys.find(uint32_t(current)) : mKeys.end();
    if (found == mKeys.end() || found->second.mKey == nullptr)
    {
        CLOG("midi", 4, "Midi Note sent not enabled on Keyboard", inParentKey);
        return;
    }
    WriteKeyValue(*found->second.mKey, 0.0f, "Keyboard");
    // Split keyboards keep the entry, as its anchor is still needed during a drag;
    // onSmartComponentMouseUp removes it.
    if (!mSplitKeys)
        mPresses.erase(inParentKey);
}

void Keyboard::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* key = dynamic_cast<KeyboardKey*>(inComponent);
    if (key == nullptr)
        return;
    const uint32_t note = key->GetNote();
    // Copies in local variables, because ComputeVelocity takes both by non-const reference.
    int y = inEvent.getPosition().y, h = key->getHeight();
    NoteOnMouse(note, ComputeVelocity(IsBlack(int(note)) ? 1 : 0, false, y, h), note);
    // Has to follow NoteOnMouse, which creates the entry. The anchor is stored in the keyboard's
    // coordinates so that it stays comparable when the pointer reaches other keys.
    if (mSplitKeys)
        if (const auto press = mPresses.find(note); press != mPresses.end())
            press->second.mAnchor = key->getPosition() + inEvent.getPosition();
}

void Keyboard::onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    auto* key = dynamic_cast<KeyboardKey*>(inComponent);
    if (key == nullptr)
        return;
    // JUCE sends the mouse-up to the component that got the mouse-down, so this note is the
    // press's parent key even when a drag ended on another one.
    NoteOffMouse(key->GetNote());
    if (mSplitKeys)
        mPresses.erase(key->GetNote());
}

// The glissando: the events keep coming from the key first pressed, so the key under the pointer
// has to be looked up. Off the keys nothing changes and the last note keeps sounding.
void Keyboard::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* key = dynamic_cast<KeyboardKey*>(inComponent);
    if (key == nullptr)
        return;
    const uint32_t a = key->GetNote();
    const juce::Point<int> at = key->getPosition() + inEvent.getPosition();
    auto* target = dynamic_cast<KeyboardKey*>(getComponentAt(at));
    const auto press = mPresses.find(a);
    if (target == nullptr || press == mPresses.end())
        return;
    // b is the note under the pointer and c the one now sounding. On split keyboards b equal to c
    // is turned away further down, as none of the four conditions can hold for it.
    const int b = int(target->GetNote()), c = press->second.mCurrentNote;
    if (!mSplitKeys && b == c)
        return;
    if (mSplitKeys)
    {
        // Moving to another key counts only beyond the margin, which keeps notes from flickering
        // at a border. Scale 1.5 and margin 10 give 15 pixels: from an anchor at x 200, a higher
        // note is taken from x 216. Between black and white keys a vertical move past the margin
        // also counts.
        const int margin = int(std::ceil(GetScale() * float(mDragMargin)));
        const juce::Point<int> anchor = press->second.mAnchor;
        const int y = at.y - target->getY();
        const bool accepted = (b > c && at.x > anchor.x + margin) || (b < c && at.x < anchor.x - margin) ||
                              (IsBlack(b) && !IsBlack(c) && y < anchor.y - margin) ||
                              (!IsBlack(b) && IsBlack(c) && y > anchor.y + margin);
        if (!accepted)
            return;
        // The next change is measured from here, so going straight back needs the full margin
        // again.
        press->second.mAnchor = at;
    }
    CLOG("gui_event", 2, "Drag kbd - release note ", c);
    // The old note ends before the new one starts. On keyboards without split keys this erases the
    // entry, so the press iterator must not be used after this line.
    NoteOffMouse(a);
    // The event's y is relative to the key first pressed, but all keys start at y 0, so it can be
    // divided by the target's height.
    const float ratio = float(inEvent.getPosition().y) / float(target->getHeight());
    const uint32_t velocity = ratio < kSmallestFraction ? 1u : uint32_t(std::min(ratio, 1.0f) * 127.0f);
    CLOG("gui_event", 2, "Drag event from ", a, " to ", b, "(velo:", velocity, ")");
    // Stays filed under a, so that the mouse-up on the first key releases the note reached last.
    NoteOnMouse(uint32_t(b), velocity, a);
}

// The only place where a press or release changes a key's size; the mouse handlers just write the
// parameter.
void Keyboard::onSmartComponentToggled(SmartComponent* inComponent)
{
    if (auto* key = dynamic_cast<KeyboardKey*>(inComponent))
        ApplyKeyBounds(key->GetNote(), key->GetToggleState());
}

} // namespace Corvane::JuceCorvaneLib
