// The cable manager: its creation (parameters, physics, sub-menus), the binding of its jacks, the
// cables laid between them, patching by drags and by the jacks' menus, jacks that stop showing,
// and the animation timer.
#include "jucecorvanelib/src/widgets/CableManager.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CableJacks.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kCableManagerSource = "jucecorvanelib/src/widgets/CableManager";
constexpr int kTimerMs = 25;
// Compared with a sum over the nodes of a rope, not with a distance in pixels; RedrawIfMoved
// builds that sum.
constexpr int kRedrawThreshold = 10;
// Keeps menu ids for connections clear of the commands 1 and 2 and of 0, which JUCE returns for a
// dismissed menu: index 0 becomes id 10.
constexpr int kMenuIdOffset = 10;

std::string Text(const rapidxml::xml_attribute<char>* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

[[noreturn]] void Fail(const std::string& inMessage, const char* inOrigin = kCableManagerSource)
{
    throw CException(inMessage, inOrigin, __LINE__);
}

// Dragging and the menus both ask this, with opposite answers, so one gesture cannot patch a cable
// and open a menu at once.
bool IsContextGesture(const juce::MouseEvent& inEvent)
{
    return inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown();
}
} // namespace

CableManager* CableManager::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                   IPresetUndoTransactions* inUndo)
{
    // The style serves only the sub-menus below; the counts, the none index and the physics are
    // read from the element alone.
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // A missing attribute is reported by CheckRequiredAttribute; a present one without leading
    // digits reads as 0.
    const auto required = [&](const char* inAttribute) {
        const auto* attribute = inNode->first_attribute(inAttribute);
        XMLUtils::CheckRequiredAttribute(attribute, kCableManagerSource, __LINE__, inAttribute, inName);
        return std::atoi(Text(attribute).c_str());
    };
    const int inputs = required("nb-inputs"), outputs = required("nb-outputs"), none = required("none-index");
    CablePhysics physics;
    // Pairs each attribute with the field it fills, so a new number needs one more row here. An
    // absent attribute keeps the field's default, and text that is not a number makes std::stof
    // throw.
    const std::pair<const char*, double CablePhysics::*> numbers[] = {
        {"gravity", &CablePhysics::mGravity},           {"air_damping", &CablePhysics::mAirDamping},
        {"spring_strength", &CablePhysics::mSpringStrength}, {"delta_time", &CablePhysics::mDeltaTime},
        {"mass", &CablePhysics::mMass},                 {"finger_size", &CablePhysics::mFingerSize},
        {"finger_strength", &CablePhysics::mFingerStrength},
    };
    for (const auto& [name, member] : numbers)
        if (const auto* attribute = inNode->first_attribute(name))
            physics.*member = double(std::stof(Text(attribute)));
    if (const auto* attribute = inNode->first_attribute("finger_active"))
        physics.mFingerActive = xml_tools::ParseBool(Text(attribute), inName, "finger_active");

    // Owned by a unique_ptr because the checks and AddSubMenu below can still throw; the caller
    // takes ownership at the release.
    auto manager = std::make_unique<CableManager>(inName, ioShared.mParamControllerGenerator, params.mParamIds, inputs,
                                                  outputs, none, physics);
    manager->mUndo = inUndo;
    // An input is addressed by its position in the parameter list, so the list and the inputs must
    // have the same length.
    if (int(params.mParamIds.size()) != inputs)
        Fail("Cable Manager - The number of cable inputs does not match the number of parameters");
    // A connection is stored as a step of the parameter, which ValueIndexOf and Connect can only
    // convert for a parameter with discrete values.
    for (const uint32_t id : params.mParamIds)
        manager->CheckParamIsDiscrete(int32_t(id));
    // Sub-menus keep the order of their elements, which also fixes the item numbers SetItemEnabled
    // counts by.
    for (const char* kind : {"input-submenu", "output-submenu"})
        for (const Node* child = inNode->first_node(kind); child != nullptr; child = child->next_sibling(kind))
            manager->AddSubMenu(*child, style, kind[0] == 'i');
    return manager.release();
}

CableManager::CableManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds, int inInputs, int inOutputs, int inNoneIndex,
                           const CablePhysics& inPhysics)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(inParamIds),
      mInputCount(inInputs),
      mOutputCount(inOutputs),
      mNoneIndex(inNoneIndex),
      mDragSourceIndex(inNoneIndex),
      mPhysics(std::make_unique<CablePhysics>(inPhysics))
{
    // The rope keeps working with the manager's physics through this raw pointer, so mPhysics has
    // to be made first and must stay in place while ropes exist.
    mDragCable = std::make_unique<CableRope>("Current Cable", mPhysics.get(), 0.0, 0.0, 0.0, 0.0);
    // addChildComponent leaves the view hidden; it is shown when a drag begins.
    addChildComponent(mDragCable->GetView());
    using DeclarativeUI::SignatureIndexOf;
    // Registers one slot that takes an index and an on/off value. With inItems the index runs over
    // the items of all sub-menus, without it over the sub-menus themselves, and an index outside
    // the list changes nothing.
    const auto slot = [this](const char* inSlot, std::vector<SubMenu> CableManager::*inMenus, bool inItems) {
        RegisterSlot<void(int, int)>(inSlot, SignatureIndexOf<void(int, int)>, [this, inMenus, inItems](int inIndex, int inOn) {
            std::vector<SubMenu>& menus = this->*inMenus;
            if (inItems)
                SetItemEnabled(menus, inIndex, inOn != 0);
            else if (inIndex >= 0 && size_t(inIndex) < menus.size())
                menus[size_t(inIndex)].mEnabled = inOn != 0;
        });
    };
    slot("SetInputMenuItemEnabled", &CableManager::mInputSubMenus, true);
    slot("SetInputSubMenuEnabled", &CableManager::mInputSubMenus, false);
    slot("SetOutputMenuItemEnabled", &CableManager::mOutputSubMenus, true);
    slot("SetOutputSubMenuEnabled", &CableManager::mOutputSubMenus, false);
}

CableManager::~CableManager()
{
    // Stopped first, so that no tick steps the ropes while the manager is being taken apart.
    stopTimer();
    DisconnectIncoming();
    // The jacks hold this manager as a listener and would otherwise call a destroyed object.
    // Entries can be null when binding never ran or stopped early.
    for (CableInput* input : mInputs)
        if (input != nullptr)
            input->RemoveListener(this);
    for (CableOutput* output : mOutputs)
        if (output != nullptr)
            output->RemoveListener(this);
}

void CableManager::SetItemEnabled(std::vector<SubMenu>& ioMenus, int inItem, bool inEnabled)
{
    if (inItem < 0)
        return;
    // Counts through the sub-menus as if they were one list: with menus of 3 and 4 items, index 5
    // skips the first and switches item 2 of the second. An index past the last item has no
    // effect.
    size_t item = size_t(inItem);
    for (SubMenu& menu : ioMenus)
    {
        if (item < menu.mItems.size())
        {
            menu.mItems[item].mEnabled = inEnabled;
            return;
        }
        item -= menu.mItems.size();
    }
}

void CableManager::AddSubMenu(const Node& inChild, const Node* inStyle, bool inInputs)
{
    const auto* title = XMLUtils::FindAttribute("title", &inChild, inStyle);
    const auto* order = XMLUtils::FindAttribute("display-order", &inChild, inStyle);
    // A sub-menu without a title or an order is skipped silently, unlike a malformed order, which
    // throws.
    if (title == nullptr || order == nullptr)
        return;
    const std::string text = Text(order);
    std::vector<std::string> parts;
    // Splits at underscores and drops empty parts, so "3_0__7" gives 3, 0 and 7. After the last
    // part start becomes the size plus one, which ends the loop.
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find('_', start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string prefix = "display-order " + text + " attribute on component " + GetTitle();
    const char* origin = inInputs ? "AddInputSubMenu" : "AddOutputSubMenu";
    const auto* current = GetParameterController(-1);
    // Without a controller there are no values, and a negative count is treated as 0 before the
    // conversion to an unsigned size.
    const size_t values = current != nullptr ? size_t(std::max(current->GetDiscreteValueCount(), 0)) : 0;
    const size_t limit = inInputs ? values : mParamIds.size();
    if (parts.size() > limit)
        Fail(prefix + " not well formed (idxVstX_idxVstY_...)", origin);
    SubMenu menu{Text(title), {}, true};
    for (size_t p = 0; p < parts.size(); ++p)
    {
        const int index = std::stoi(parts[p]);
        // Input menus list parameters and output menus list value steps, so the bound differs. The
        // unsigned cast rejects negative numbers with the same test, as -1 becomes 4294967295.
        if (uint32_t(index) >= uint32_t(inInputs ? mParamIds.size() : values))
            Fail(prefix + " out of order for indexParam " + std::to_string(index), origin);
        if (!inInputs && p >= values)
            Fail(prefix + " out of order for indexDisplay " + std::to_string(p), origin);
        menu.mItems.push_back({index, true});
    }
    (inInputs ? mInputSubMenus : mOutputSubMenus).push_back(std::move(menu));
}

// ---- binding --------------------------------------------------------------------------------------

void CableManager::UpdateAfterChildrenLoading()
{
    startTimer(kTimerMs);
    // All slots are emptied before the search, so an input that is looked up later has either its
    // jack or null.
    mInputs.assign(size_t(mInputCount), nullptr);
    mCables.resize(size_t(mInputCount));
    const std::string name = GetTitle();
    for (int i = 1; i <= mInputCount; ++i)
    {
        // Jacks are found by name and numbered from 1: the first input of a manager titled "Patch"
        // is "Patch In 1".
        const std::string jack = name + " In " + std::to_string(i);
        auto* input = dynamic_cast<CableInput*>(FindChild(jack, true));
        if (input == nullptr)
            Fail("Cable Manager - Cable input not found: " + jack);
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), uint32_t(input->GetParamId()));
        if (found == mParamIds.end())
            Fail("Cable Manager - Param id for cable input: " + jack + " not found in the cable manager param list");
        // The slot follows the jack's parameter, not its number: if "In 1" carries the second
        // parameter of the list, it goes into slot 1. The other methods rely on inputs, cables and
        // parameters sharing this index.
        const size_t index = size_t(found - mParamIds.begin());
        mInputs[index] = input;
        input->AddListener(this);
        // The rope starts with both ends at the jack's corner; UpdateLayout at the end of the
        // binding moves it to its real ends or hides it.
        const juce::Point<int> at = ToManager(*input, {0, 0});
        // When binding runs again, the old view must leave the child list before its rope is
        // replaced.
        if (mCables[index] != nullptr)
            removeChildComponent(&mCables[index]->GetView());
        mCables[index] = std::make_unique<CableRope>("Cable Input " + std::to_string(i), mPhysics.get(), at.x, at.y, at.x, at.y);
        addChildComponent(mCables[index]->GetView());
    }
    // The loose cable was added in the constructor, below the views just added, and has to be
    // drawn over them while it is dragged.
    mDragCable->GetView().toFront(false);
    // Indexed by value index: as many entries as the outputs or the value names, whichever is more.
    mOutputs.assign(size_t(std::max(mOutputCount, 0)), nullptr);
    if (!mParamIds.empty())
    {
        const std::vector<std::string>& targets = GetParameterController(int32_t(mParamIds.front()))->GetValueNames();
        // With 3 outputs and 5 value names there are 5 entries, of which the steps without a jack
        // stay null; users of the list must check for that.
        mOutputs.resize(std::max(mOutputs.size(), targets.size()), nullptr);
        for (int w = 1; w <= mOutputCount; ++w)
        {
            const std::string jack = name + " Out " + std::to_string(w);
            auto* output = dynamic_cast<CableOutput*>(FindChild(jack, true));
            if (output == nullptr)
                Fail("Cable Manager - Cable output not found: " + jack);
            // The output's slot is the position of its target among the value names, so the slot
            // number can be written to a parameter directly by Connect.
            const auto found = std::find(targets.begin(), targets.end(), output->GetOutTarget());
            if (found == targets.end())
                Fail("Cable Manager - Target : " + output->GetOutTarget() + ", for cable ouput: " + jack +
                     " not found in the cable manager out target list");
            mOutputs[size_t(found - targets.begin())] = output;
            output->AddListener(this);
        }
    }
    ShowBorders(true, true, false);
    // Comes last because it needs the bound jacks, both to set the cable width and to lay the
    // cables the parameters already describe.
    UpdateLayout();
}

// ---- cables ---------------------------------------------------------------------------------------

int32_t CableManager::ValueIndexOf(size_t inInput) const
{
    // Turns the normalised parameter value into a step. With 5 steps, 0.5 gives 2.5 and so step 2,
    // and 1.0 gives 5, which the clamp brings back to 4. An unknown input or a parameter without
    // steps gives 0.
    const auto* controller = inInput < mParamIds.size() ? GetParameterController(int32_t(mParamIds[inInput])) : nullptr;
    const int32_t n = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
    if (n < 1)
        return 0;
    return std::clamp(int32_t(controller->GetValue() * float(n)), 0, n - 1);
}

void CableManager::Connect(size_t inInput, int32_t inValueIndex)
{
    if (inInput >= mParamIds.size())
        return;
    auto* controller = GetParameterController(int32_t(mParamIds[inInput]));
    const int32_t n = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
    if (controller == nullptr)
        return;
    // The inverse of ValueIndexOf: step 3 of 5 is written as 0.75, which reads back as 3.75 and so
    // step 3. A single step would divide by zero and is written as 0. The index should lie between
    // 0 and n - 1, as it is not clamped here.
    const float value = n > 1 ? float(inValueIndex) / float(n - 1) : 0.0f;
    // The gesture encloses the write, so the begin and the end must stay paired around it.
    controller->BeginGesture();
    SetParamValue(int32_t(mParamIds[inInput]), true, value);
    controller->EndGesture();
}

const CableRope* CableManager::GetCable(size_t inInput) const
{
    // Null for an index out of range and for an input whose cable has not been made yet.
    return inInput < mCables.size() ? mCables[inInput].get() : nullptr;
}

juce::Point<int> CableManager::ToManager(const juce::Component& inComponent, juce::Point<int> inPoint) const
{
    return getLocalPoint(&inComponent, inPoint);
}

juce::Point<int> CableManager::CentreOf(const juce::Component& inJack) const
{
    // Halves are dropped, so a jack 25 wide has its centre at 12.
    return ToManager(inJack, {0, 0}) + juce::Point<int>(inJack.getWidth() / 2, inJack.getHeight() / 2);
}

void CableManager::RedrawIfMoved(CableRope& ioRope)
{
    const std::vector<CableNode>& nodes = ioRope.GetNodes();
    // The comparison is with the points last drawn, not with the previous step, so slow drift adds
    // up until it is shown.
    const std::vector<juce::Point<int>>& drawn = ioRope.GetView().GetPoints();
    int moved = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const juce::Point<int> at(int(std::lround(nodes[i].mX)), int(std::lround(nodes[i].mY)));
        // A point never drawn counts as very far away, which forces the first drawing. A quarter
        // of INT_MIN keeps the two differences and their sum within an int.
        const juce::Point<int> last = i < drawn.size() ? drawn[i] : juce::Point<int>(INT_MIN / 4, INT_MIN / 4);
        // Each node adds the truncated root of its distance, and the path is rebuilt above 10:
        // eleven nodes that moved one pixel are enough, ten are not, and a single node needs 121
        // pixels.
        moved += int(std::sqrt(double(std::abs(at.x - last.x) + std::abs(at.y - last.y))));
        if (moved > kRedrawThreshold)
        {
            ioRope.GetView().UpdatePath(nodes);
            return;
        }
    }
}

void CableManager::UpdateCable(size_t inInput)
{
    if (inInput >= mCables.size() || mCables[inInput] == nullptr)
        return;
    CableRope& cable = *mCables[inInput];
    const int32_t v = ValueIndexOf(inInput);
    CableInput* input = mInputs[inInput];
    // Steps up to and including the none index mean no cable, and a step can also have no jack;
    // both give null here and hide the cable below.
    CableOutput* output = v > mNoneIndex && size_t(v) < mOutputs.size() ? mOutputs[size_t(v)] : nullptr;
    if (input == nullptr || output == nullptr || !input->isVisible() || !output->isVisible())
    {
        cable.GetView().setVisible(false);
        return;
    }
    cable.GetView().SetCableColour(output->GetCableColour());
    const juce::Point<int> from = CentreOf(*input), to = CentreOf(*output);
    // The ends are set and the path checked before the view is shown, so a cable that was hidden
    // does not appear in its old place.
    cable.Reset(from.x, from.y, to.x, to.y);
    RedrawIfMoved(cable);
    cable.GetView().setVisible(true);
}

void CableManager::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // A layout can come before the jacks are bound; there is then no width to take and no cable to
    // place.
    if (mInputs.empty() || mInputs.front() == nullptr)
        return;
    // The first input's width sets the width of all the cables, the loose one included.
    const int width = mInputs.front()->getWidth();
    for (auto& cable : mCables)
        if (cable != nullptr)
            cable->GetView().SetWidth(width);
    mDragCable->GetView().SetWidth(width);
    for (size_t i = 0; i < mCables.size(); ++i)
        UpdateCable(i);
}

void CableManager::ParameterValueChanged(int32_t inParamId)
{
    // Values can change before the binding has made the cables; UpdateLayout catches up with them
    // afterwards.
    if (mCables.empty())
        return;
    // Looks the id up in the list because the cables are indexed by position, not by parameter id.
    for (size_t i = 0; i < mParamIds.size(); ++i)
        if (int32_t(mParamIds[i]) == inParamId)
            UpdateCable(i);
}

void CableManager::ShowBorders(bool inInputs, bool inOutputs, bool inOn)
{
    // Skips the empty slots both lists can have. The border marks the jacks a dragged cable can be
    // dropped on.
    const auto show = [inOn](SmartComponent* inJack) {
        if (inJack == nullptr)
            return;
        inJack->GetCurrentDrawable()->SetBorderEnabled(inOn);
        inJack->repaint();
    };
    if (inInputs)
        for (CableInput* input : mInputs)
            show(input);
    if (inOutputs)
        for (CableOutput* output : mOutputs)
            show(output);
}

int CableManager::InputIndexOf(const juce::Component* inJack) const
{
    // The result is the parameter's position in the list. Null entries are skipped, so a null
    // argument gives -1 rather than matching an empty slot; onSmartComponentMouseUp relies on
    // this.
    for (size_t i = 0; i < mInputs.size(); ++i)
        if (mInputs[i] != nullptr && mInputs[i] == inJack)
            return int(i);
    return -1;
}

int CableManager::OutputIndexOf(const juce::Component* inJack) const
{
    // The result is a value step, ready for Connect, and not the number in the jack's name.
    for (size_t i = 0; i < mOutputs.size(); ++i)
        if (mOutputs[i] != nullptr && mOutputs[i] == inJack)
            return int(i);
    return -1;
}

// ---- patching by drags ----------------------------------------------------------------------------

void CableManager::onSmartComponentMouseDrag(SmartComponent* inJack, const juce::MouseEvent& inEvent)
{
    if (IsContextGesture(inEvent))
        return;
    // The event counts from the jack's corner, while the ropes live in the manager's coordinates.
    const juce::Point<int> pointer = ToManager(*inJack, inEvent.getPosition());
    Fire(mBuiltInSignals.mComponentDraggedY, pointer.y);
    CableRope& drag = *mDragCable;
    // A drag already under way just moves the free end; the code after this block runs once, on
    // the first drag event.
    if (mDragState != kIdle)
    {
        std::vector<CableNode>& nodes = drag.GetNodes();
        const size_t c = nodes.size();
        if (c >= 2)
        {
            // The inner nodes follow in proportion to their place on the rope, so it stretches
            // evenly: with 5 nodes and a move of 8 pixels they shift by 2, 4 and 6, while node 0
            // stays. Truncation ignores moves below one pixel.
            const double dx = std::trunc(pointer.x - nodes.back().mX), dy = std::trunc(pointer.y - nodes.back().mY);
            for (size_t m = 1; m + 1 < c; ++m)
            {
                nodes[m].mX += dx * double(m) / double(c - 1);
                nodes[m].mY += dy * double(m) / double(c - 1);
            }
            nodes.back().mX = pointer.x;
            nodes.back().mY = pointer.y;
        }
        RedrawIfMoved(drag);
        return;
    }
    // A step without an output jack has no cable colour to take, so the loose cable gets a fixed
    // one.
    const auto colourFrom = [this](int32_t inValueIndex) {
        CableOutput* output = inValueIndex >= 0 && size_t(inValueIndex) < mOutputs.size() ? mOutputs[size_t(inValueIndex)] : nullptr;
        mDragCable->GetView().SetCableColour(output != nullptr ? output->GetCableColour() : juce::Colour(0xFFB0B4BCu));
    };
    if (const int q = InputIndexOf(inJack); q >= 0)
    {
        // Read before Connect below writes the none index, which would wipe out the step the drop
        // needs.
        mDragSourceIndex = ValueIndexOf(size_t(q));
        colourFrom(mDragSourceIndex);
        CableOutput* source = size_t(mDragSourceIndex) < mOutputs.size() ? mOutputs[size_t(mDragSourceIndex)] : nullptr;
        juce::Point<int> from;
        if (mDragSourceIndex > mNoneIndex && source != nullptr)
        {
            // The cable is pulled out of this input: its fixed end moves to the output it came
            // from, and the inputs light up as places to drop it.
            mDragState = kFromPluggedInput;
            from = CentreOf(*source);
            ShowBorders(true, false, true);
        }
        else
        {
            // Nothing was plugged in, so the cable starts at this input and the outputs light up.
            mDragState = kFromUnpluggedInput;
            from = CentreOf(*inJack);
            ShowBorders(false, true, true);
        }
        drag.Reset(from.x, from.y, pointer.x, pointer.y);
        // Unplugging now and plugging in at the release belong together, so both fall into one
        // transaction. If one is open already it is left to its opener, and mTransactionOpen
        // records whether this manager has to close it.
        if (!mTransactionOpen && mUndo != nullptr && !mUndo->IsTransactionOpen())
        {
            mUndo->BeginTransaction("", true);
            mTransactionOpen = true;
        }
        RedrawIfMoved(drag);
        // The input is unplugged as soon as the drag starts, so a drop on nothing leaves it
        // unconnected.
        Connect(size_t(q), mNoneIndex);
    }
    else if (const int p = OutputIndexOf(inJack); p >= 0)
    {
        // Starting at an output changes no parameter yet, so no transaction is opened here; the
        // single change comes at the release.
        mDragState = kFromOutput;
        mDragSourceIndex = p;
        ShowBorders(true, false, true);
        colourFrom(p);
        const juce::Point<int> from = CentreOf(*inJack);
        drag.Reset(from.x, from.y, pointer.x, pointer.y);
        RedrawIfMoved(drag);
    }
    else
        return;
    // Shown after the rope has been reset, so it does not flash where the last drag ended.
    drag.GetView().setVisible(true);
}

void CableManager::onSmartComponentMouseUp(SmartComponent* inJack, const juce::MouseEvent& /*inEvent*/)
{
    startTimer(kTimerMs);
    if (mDragState != kIdle)
    {
        // Takes the pointer's place on the screen rather than the event's; a null source means
        // screen coordinates.
        const juce::Point<int> pointer =
            getLocalPoint(nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt());
        // The jack under the pointer: the cables and the loose cable lie over everything but are
        // never what a plug is dropped on.
        mDragCable->GetView().setVisible(false);
        juce::Component* target = getComponentAt(pointer);
        // The hit may be a component inside a jack, so the search climbs until it meets a jack,
        // the manager or the top.
        while (target != nullptr && target != this && InputIndexOf(target) < 0 && OutputIndexOf(target) < 0)
            target = target->getParentComponent();
        const int targetInput = InputIndexOf(target);
        // A plug goes from an output to an input, whichever end was dragged. Moving a cable on
        // step 2 from input 0 to input 3 writes 2 to input 3, as input 0 was cleared at the start;
        // dropping it back on input 0 restores it. Other pairs connect nothing.
        if (mDragState == kFromPluggedInput && targetInput >= 0)
            Connect(size_t(targetInput), mDragSourceIndex);
        else if (mDragState == kFromOutput && targetInput >= 0 && OutputIndexOf(inJack) >= 0)
            Connect(size_t(targetInput), OutputIndexOf(inJack));
        else if (mDragState == kFromUnpluggedInput && InputIndexOf(inJack) >= 0 && OutputIndexOf(target) >= 0)
            Connect(size_t(InputIndexOf(inJack)), OutputIndexOf(target));
    }
    // Closed after Connect, so that the new connection is still part of the transaction.
    if (mTransactionOpen && mUndo != nullptr)
    {
        mUndo->EndTransaction(false);
        mTransactionOpen = false;
    }
    ShowBorders(true, true, false);
    mDragCable->GetView().setVisible(false);
    // The clean-up from the borders on also runs for a plain click, where no drag had started, and
    // changes nothing lasting then.
    mDragState = kIdle;
}

void CableManager::onSmartComponentShowingChanged(SmartComponent* inJack, bool inShowing)
{
    const auto* current = GetParameterController(-1);
    // Only a jack that disappears by itself loses its cables. Hiding the whole manager or loading
    // a preset also hides jacks, and unplugging then would overwrite the stored connections.
    if (!isVisible() || !isShowing() || (current != nullptr && current->IsLoadingPreset()) || inJack == nullptr ||
        inShowing)
        return;
    if (const int q = InputIndexOf(inJack); q >= 0)
    {
        Connect(size_t(q), mNoneIndex);
        return;
    }
    auto* output = dynamic_cast<CableOutput*>(inJack);
    if (output == nullptr || mParamIds.empty())
        return;
    const std::vector<std::string>& targets = GetParameterController(int32_t(mParamIds.front()))->GetValueNames();
    // The step is found through the target's name among the value names, the same match that
    // placed the jack in mOutputs.
    const auto found = std::find(targets.begin(), targets.end(), output->GetOutTarget());
    if (found == targets.end())
        return;
    const int32_t p = int32_t(found - targets.begin());
    // Several inputs can share one output, so the search goes on after the first match and unplugs
    // them all.
    for (size_t i = 0; i < mParamIds.size(); ++i)
        if (ValueIndexOf(i) == p)
            Connect(i, mNoneIndex);
}

// ---- menus ----------------------------------------------------------------------------------------

void CableManager::onSmartComponentClicked(SmartComponent* inJack, const juce::MouseEvent& inEvent)
{
    if (!IsContextGesture(inEvent))
        return;
    if (const int q = InputIndexOf(inJack); q >= 0)
        ShowInputMenu(size_t(q));
    else if (const int p = OutputIndexOf(inJack); p >= 0)
        ShowOutputMenu(p);
}

// The menus open without a modal loop: the choice comes back through the callback, which finds
// the manager gone when it closed in between.
void CableManager::ShowInputMenu(size_t inInput)
{
    // An input is plugged into an output, so its menu is built from mOutputSubMenus, with the
    // current step ticked.
    const int32_t v = ValueIndexOf(inInput);
    const uint32_t id = mParamIds[inInput];
    const std::vector<std::string>& names = GetParameterController(int32_t(id))->GetValueNames();
    juce::PopupMenu menu;
    menu.addSectionHeader(GetParamDisplayName(int32_t(id)));
    for (const SubMenu& sub : mOutputSubMenus)
    {
        juce::PopupMenu items;
        bool ticked = false;
        for (const MenuItem& item : sub.mItems)
        {
            // A step beyond the value names gets an empty label instead of reading past the list.
            const std::string name = size_t(item.mIndex) < names.size() ? names[size_t(item.mIndex)] : std::string();
            items.addItem(item.mIndex + kMenuIdOffset, name, item.mEnabled, item.mIndex == v);
            ticked = ticked || item.mIndex == v;
        }
        // The sub-menu is ticked as well, so the current connection can be found without opening
        // each one.
        menu.addSubMenu(sub.mTitle, items, sub.mEnabled, nullptr, ticked);
    }
    menu.addSeparator();
    CableInput& input = *mInputs[inInput];
    if (v != input.GetNoneIndex())
        menu.addItem(2, "Remove Connection");
    // Offered when the jack has a bypass step and nothing is plugged in.
    if (input.GetBypassIndex() != -1 && v == mNoneIndex)
        menu.addItem(1, "Bypass Default Connection");
    // Copied as numbers because the callback runs later and should not depend on the jack; the
    // manager itself is watched through the SafePointer.
    const int32_t bypass = input.GetBypassIndex(), none = input.GetNoneIndex();
    juce::Component::SafePointer<CableManager> self(this);
    // Id 13 connects step 3, and a dismissed menu returns 0, which matches no branch.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&input), [self, inInput, bypass, none](int inResult) {
        if (self == nullptr)
            return;
        if (inResult == 1)
            self->Connect(inInput, bypass);
        else if (inResult == 2)
            self->Connect(inInput, none);
        else if (inResult >= kMenuIdOffset)
            self->Connect(inInput, inResult - kMenuIdOffset);
    });
}

void CableManager::ShowOutputMenu(int32_t inValueIndex)
{
    const auto* current = GetParameterController(-1);
    const std::vector<std::string>& names = current->GetValueNames();
    juce::PopupMenu menu;
    menu.addSectionHeader(size_t(inValueIndex) < names.size() ? names[size_t(inValueIndex)] : std::string());
    for (const SubMenu& sub : mInputSubMenus)
    {
        juce::PopupMenu items;
        // The items are positions in the parameter list, which AddSubMenu has checked, so each can
        // be used as an index and shows its parameter's name.
        for (const MenuItem& item : sub.mItems)
            items.addItem(item.mIndex + kMenuIdOffset, GetParamDisplayName(int32_t(mParamIds[size_t(item.mIndex)])),
                          item.mEnabled, false);
        menu.addSubMenu(sub.mTitle, items, sub.mEnabled);
    }
    // Removal is offered only if at least one input is plugged into this output.
    bool plugged = false;
    for (size_t i = 0; i < mParamIds.size(); ++i)
        plugged = plugged || ValueIndexOf(i) == inValueIndex;
    if (plugged)
    {
        menu.addSeparator();
        menu.addItem(2, "Remove Connections");
    }
    juce::Component::SafePointer<CableManager> self(this);
    // The step came from OutputIndexOf, which returns only slots that hold a jack, so this entry
    // is not null.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mOutputs[size_t(inValueIndex)]),
                       [self, inValueIndex](int inResult) {
                           if (self == nullptr)
                               return;
                           if (inResult == 2)
                           {
                               // The inputs are searched again when the choice is made, since
                               // connections may have changed while the menu was open.
                               for (size_t i = 0; i < self->mParamIds.size(); ++i)
                                   if (self->ValueIndexOf(i) == inValueIndex)
                                       self->Connect(i, self->mNoneIndex);
                           }
                           else if (inResult >= kMenuIdOffset)
                               self->Connect(size_t(inResult - kMenuIdOffset), inValueIndex);
                       });
}

// ---- animation ------------------------------------------------------------------------------------

void CableManager::timerCallback()
{
    // The steady clock does not jump when the system time is set, so the ropes get an even time
    // base.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
    const bool pressed = mouse.isDragging() || juce::ModifierKeys::getCurrentModifiers().isAnyMouseButtonDown();
    // The finger follows the pointer while no button is down, and also during a cable drag if
    // mFingerActive is off. In the other cases it stays where it last was.
    if (!pressed || (!mPhysics->mFingerActive && mDragState != kIdle))
    {
        const juce::Point<int> at = getLocalPoint(nullptr, mouse.getScreenPosition().roundToInt());
        mPhysics->mFingerX = at.x;
        mPhysics->mFingerY = at.y;
    }
    // The hold is updated before the step, so the loose rope reacts to a press or release within
    // the same tick.
    mDragCable->SetHold(pressed);
    mDragCable->Step(now);
    RedrawIfMoved(*mDragCable);
    for (auto& cable : mCables)
        if (cable != nullptr && cable->GetView().isShowing())
        {
            cable->Step(now);
            RedrawIfMoved(*cable);
        }
}

} // namespace Corvane::JuceCorvaneLib
