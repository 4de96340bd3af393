/*
 * Keeps a tree of named children placed, shown, searched and torn down with their parent, and
 * reports changes of size and visibility to listeners and signals. A size change enters through
 * resized, which places the children with UpdateLayout; their setBounds calls carry it further
 * down. The layout reads the bounds stored in the parent's entries, so moving a child without
 * recording it there lasts until the next layout, unless its mode is None. Listeners and
 * components hold plain pointers to each other, and the destructor of either side clears the
 * other. Image attributes are stored as text and turned into pictures or sizes on request.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Stored as an explicit choice of no picture. The getters for pictures and sizes treat it like an
// absent attribute, while GetImageAttributeText returns it as it is.
const std::string SmartComponent::kNoImage = "NO_IMAGE";

namespace
{

// A layout value: rounded half up by truncation as the layout always did, limited to the int
// range, and 0 for a fraction that a parent of zero size made non-finite.
int LayoutValue(double inValue)
{
    // Adding a half before the cast gives 10.4 to 10 and 10.5 to 11. The cast cuts toward zero, so
    // negative values come out differently from a floor: -1.7 becomes -1.2 and then -1.
    const double rounded = inValue + 0.5;
    if (!std::isfinite(rounded))
        return 0;
    // Casting a double outside the int range is undefined in C++, so the limit has to come before
    // the cast.
    return static_cast<int>(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

// A fraction of a parent's size; a parent of zero size gives 0 instead of a non-finite value.
double Fraction(float inValue, float inSize)
{
    // Bounds recorded while the parent has no width or height lose their proportion: a Resizing
    // child then gets 0 for those values at each layout until its bounds are recorded again.
    if (inSize == 0.0f)
        return 0.0;
    return static_cast<double>(inValue / inSize);
}

} // namespace

// The flag goes up before the loop because RemoveListener would otherwise erase from mComponents
// while it is being iterated, which invalidates the iterator. The set is emptied in one step
// afterwards.
ISmartComponentListener::~ISmartComponentListener()
{
    mDying = true;
    for (SmartComponent* component : mComponents)
        component->RemoveListener(this);
    mComponents.clear();
}

// The toolkit component and the base drawable get the same name. The drawable reports its changes
// to this object, which is its repaint handler.
SmartComponent::SmartComponent(const std::string& inName)
    : juce::Component(ToJuceString(inName)), mDrawable(inName)
{
    mDrawable.SetRepaintHandler(this);
    SetRepaintsOnMouseActivity(false);
}

SmartComponent::~SmartComponent()
{
    // Slots act on this component: no signal reaches them once its teardown has begun.
    DisconnectIncoming();
    // Each listener hears of the destruction while the named children still exist, and its back
    // reference is dropped after the callback. A listener that is itself being destroyed keeps its
    // set, since its destructor is looping over it.
    for (ISmartComponentListener* listener : mListeners)
    {
        listener->onSmartComponentDestroyed(this);
        if (!listener->mDying)
            listener->mComponents.erase(this);
    }
    mListeners.clear();
    // The toolkit holds a plain pointer to the look-and-feel, so it is detached here, before the
    // member that owns the object is destroyed.
    if (mLookAndFeel != nullptr)
        setLookAndFeel(nullptr);
    mRegisterSignalSlotListener = nullptr;
    // Destroying the signals ends their connections and leaves null pointers, so a Fire during the
    // rest of the teardown, including the deletion of the children, does nothing.
    mBuiltInSignals = BuiltInSignals();
    mLastAddedChildName.clear();
    DeleteAllNamedChildren();
}

// ---- named children ----------------------------------------------------------------------------

void SmartComponent::AddNamedChild(SmartComponent* inChild)
{
    // The child must not be null, and its name and bounds should be set before the call, because
    // both are copied into the entry. A child at x 50 in a parent 200 wide gets relX 0.25. The
    // current bounds are also stored undivided as the unscaled ones, unlike in
    // RecordBoundsInParent, which divides by the scale.
    NamedChild entry;
    entry.name = inChild->getName().toStdString();
    const auto bounds = inChild->getBounds().toFloat();
    const float width = float(getWidth());
    const float height = float(getHeight());
    entry.relX = Fraction(bounds.getX(), width);
    entry.relY = Fraction(bounds.getY(), height);
    entry.relW = Fraction(bounds.getWidth(), width);
    entry.relH = Fraction(bounds.getHeight(), height);
    entry.x = bounds.getX();
    entry.y = bounds.getY();
    entry.w = bounds.getWidth();
    entry.h = bounds.getHeight();
    entry.child.reset(inChild);
    mLastAddedChildName = entry.name;
    mNamedChildren.push_back(std::move(entry));
}

// Ends the ownership without touching the toolkit's child list, so the component stays a toolkit
// child until the caller removes or deletes it. TakeChild does both steps.
std::unique_ptr<SmartComponent> SmartComponent::ReleaseNamedChild(const std::string& inName)
{
    const auto found = std::find_if(mNamedChildren.begin(), mNamedChildren.end(),
                                    [&](const NamedChild& inEntry) { return inEntry.name == inName; });
    if (found == mNamedChildren.end())
        return nullptr;
    std::unique_ptr<SmartComponent> child = std::move(found->child);
    mNamedChildren.erase(found);
    return child;
}

void SmartComponent::RemoveNamedChild(SmartComponent* inChild)
{
    // The entry's pointer is released before the entry is erased; erasing it first would delete
    // the child. Afterwards the caller is responsible for the object. A child that is not in the
    // list is ignored.
    const auto found = std::find_if(mNamedChildren.begin(), mNamedChildren.end(),
                                    [&](const NamedChild& inEntry) { return inEntry.child.get() == inChild; });
    if (found == mNamedChildren.end())
        return;
    (void)found->child.release();
    mNamedChildren.erase(found);
}

void SmartComponent::DeleteNamedChild(SmartComponent* inChild)
{
    const auto found = std::find_if(mNamedChildren.begin(), mNamedChildren.end(),
                                    [&](const NamedChild& inEntry) { return inEntry.child.get() == inChild; });
    if (found == mNamedChildren.end())
        return;
    // The child is moved out and its entry erased before it is deleted at the end of the scope, so
    // code run by its destructor does not find a half-destroyed component in this list.
    std::unique_ptr<SmartComponent> child = std::move(found->child);
    mNamedChildren.erase(found);
}

void SmartComponent::DeleteAllNamedChildren()
{
    // Takes children from the back, one at a time, and removes each entry before its child dies.
    // Testing for empty on every round keeps the loop valid if a child's teardown changes the
    // list.
    while (!mNamedChildren.empty())
    {
        std::unique_ptr<SmartComponent> child = std::move(mNamedChildren.back().child);
        mNamedChildren.pop_back();
    }
}

SmartComponent* SmartComponent::FindChild(const std::string& inName, bool inRecursive) const
{
    return FindChildImpl(inName, inRecursive, 0);
}

// Looks at the direct children first, so a direct match wins over a nested one of the same name,
// and then searches depth first in list order. With children A and B, a match anywhere below A is
// returned before B's children are looked at. The names compared are those recorded by
// AddNamedChild; renaming a component later does not change how it is found.
SmartComponent* SmartComponent::FindChildImpl(const std::string& inName, bool inRecursive, int inNesting) const
{
    for (const NamedChild& entry : mNamedChildren)
        if (entry.name == inName)
            return entry.child.get();
    // Only the first component without children on the leftmost descent reports a failed
    // recursive search, so one search logs one line.
    if (inRecursive)
        for (const NamedChild& entry : mNamedChildren)
        {
            if (SmartComponent* found = entry.child->FindChildImpl(inName, true, inNesting))
                return found;
            // Later siblings are searched with a higher count, so starting from 0 their branches
            // stay silent when they fail.
            ++inNesting;
        }
    // A search that is not recursive leaves the count at 0, so its failure is logged even when the
    // component has children.
    if (inNesting == 0)
        CLOG_INFO("gui", "Child ", inName, " not found for component ", getName().toStdString(),
                  " - recursive search : ", inRecursive ? 1 : 0);
    return nullptr;
}

// For children the caller cannot work without: the result is never null. A failed search still
// writes FindChild's log line before the exception is thrown.
SmartComponent* SmartComponent::GetRequiredChild(const std::string& inName, bool inRecursive,
                                                 const std::string& inMessage) const
{
    if (SmartComponent* child = FindChild(inName, inRecursive))
        return child;
    throw CException(inMessage.empty() ? "[SmartComponent] Mandatory child " + inName + " not found" : inMessage,
                     __FILE__, __LINE__);
}

// Compares addresses instead of names, so it finds the owner of exactly this object even when
// several components share a name.
SmartComponent* SmartComponent::FindHolderOf(const SmartComponent* inChild)
{
    for (NamedChild& entry : mNamedChildren)
        if (entry.child.get() == inChild)
            return this;
    for (NamedChild& entry : mNamedChildren)
        if (SmartComponent* holder = entry.child->FindHolderOf(inChild))
            return holder;
    return nullptr;
}

std::unique_ptr<SmartComponent> SmartComponent::TakeChild(const std::string& inName, bool inRecursive)
{
    SmartComponent* child = FindChild(inName, inRecursive);
    SmartComponent* holder = child != nullptr ? FindHolderOf(child) : nullptr;
    if (holder == nullptr)
        return nullptr;
    // The holder gives up ownership before the new unique_ptr takes it; otherwise two owners would
    // delete the same child.
    holder->RemoveNamedChild(child);
    holder->removeChildComponent(child);
    return std::unique_ptr<SmartComponent>(child);
}

SmartComponent* SmartComponent::FindSmartParent() const
{
    // Plain toolkit components between this one and its smart ancestor are skipped, so the result
    // need not be the direct parent.
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            return smart;
    return nullptr;
}

// Changes the entry that later layouts read, not the component's bounds. Nothing happens without a
// smart ancestor, or when that ancestor does not list this component as a named child. At a scale
// of 2, a width of 100 in a parent 400 wide is stored as relW 0.25 and w 50; UsingScale multiplies
// the 50 by the scale again.
void SmartComponent::RecordBoundsInParent(const juce::Rectangle<int>& inBounds)
{
    SmartComponent* parent = FindSmartParent();
    if (parent == nullptr)
        return;
    const float scale = parent->GetScale();
    const float width = float(parent->getWidth());
    const float height = float(parent->getHeight());
    for (NamedChild& entry : parent->mNamedChildren)
    {
        if (entry.child.get() != this)
            continue;
        entry.relX = Fraction(float(inBounds.getX()), width);
        entry.relY = Fraction(float(inBounds.getY()), height);
        entry.relW = Fraction(float(inBounds.getWidth()), width);
        entry.relH = Fraction(float(inBounds.getHeight()), height);
        entry.x = inBounds.getX() / scale;
        entry.y = inBounds.getY() / scale;
        entry.w = inBounds.getWidth() / scale;
        entry.h = inBounds.getHeight() / scale;
    }
}

void SmartComponent::RememberChildBounds()
{
    RecordBoundsInParent(getBounds());
}

// ---- listeners ---------------------------------------------------------------------------------

void SmartComponent::AddListener(ISmartComponentListener* inListener)
{
    // Both sides are recorded, so whichever is destroyed first can remove itself from the other.
    // They are sets, so adding the same listener twice has no further effect.
    if (inListener == nullptr)
        return;
    CLOG_DEBUG("gui", "Add Listeners for widget ", getName().toStdString(), " : ", inListener->mName);
    inListener->mComponents.insert(this);
    mListeners.insert(inListener);
}

void SmartComponent::RemoveListener(ISmartComponentListener* inListener)
{
    // A null listener is never in the set, because AddListener refuses it, so the log line can
    // read the name without a test of its own. The back reference needs the explicit test below.
    if (mListeners.count(inListener) != 0)
    {
        CLOG_DEBUG("gui", "Remove Listeners for widget ", getName().toStdString(), " : ", inListener->mName);
        mListeners.erase(inListener);
    }
    if (inListener != nullptr && !inListener->mDying)
        inListener->mComponents.erase(this);
}

// ---- visibility and enablement -----------------------------------------------------------------

void SmartComponent::setVisible(bool inVisible)
{
    // Read before the change, since the two switch signals depend on the earlier state. Showing a
    // component that is already visible fires mIsVisible but not mSwitchToVisible.
    const bool wasVisible = isVisible();
    mLastVisibility = inVisible;
    bool accepted = true;
    // The call stands before "&& accepted" so that each listener is asked even after an earlier
    // one refused; the other order would skip the rest. One refusal is enough to keep the
    // visibility as it was.
    for (ISmartComponentListener* listener : mListeners)
        accepted = listener->onSmartComponentVisibilityChanged(this, inVisible) && accepted;
    if (accepted)
    {
        juce::Component::setVisible(inVisible);
        ShowingChanged(isShowing());
        // The children's own flags have not changed, so the toolkit does not notify them; their
        // hook is called by hand. This reaches the direct named children, not deeper ones.
        for (NamedChild& entry : mNamedChildren)
            entry.child->visibilityChanged();
    }
    // The signals report the request, also when a listener refused it.
    Fire(mBuiltInSignals.mVisibilityChanged, inVisible ? 1 : 0);
    if (inVisible)
    {
        Fire(mBuiltInSignals.mIsVisible);
        if (!wasVisible)
            Fire(mBuiltInSignals.mSwitchToVisible);
    }
    else
    {
        Fire(mBuiltInSignals.mIsNotVisible);
        if (wasVisible)
            Fire(mBuiltInSignals.mSwitchToNotVisible);
    }
}

void SmartComponent::ShowingChanged(bool inShowing)
{
    // Listeners hear first, then the children, and this component's own signal fires last. A
    // hidden child is skipped with its whole subtree, since it is not on screen whatever its
    // ancestors do.
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentShowingChanged(this, inShowing);
    for (NamedChild& entry : mNamedChildren)
        if (entry.child->isVisible())
            entry.child->ShowingChanged(inShowing);
    Fire(mBuiltInSignals.mIsShown, inShowing ? 1 : 0);
}

void SmartComponent::OpenOrClose(int inValue)
{
    // Zero and negative values close. CloseOrOpen is the mirror image, so one integer signal can
    // open one component and close another.
    if (inValue > 0)
        Open();
    else
        Close();
}

void SmartComponent::CloseOrOpen(int inValue)
{
    if (inValue > 0)
        Close();
    else
        Open();
}

void SmartComponent::enablementChanged()
{
    // isEnabled also takes the ancestors into account, so the signal carries the effective state:
    // 0 when a parent is disabled, even if this component's own flag is on.
    Fire(mBuiltInSignals.mEnablementChanged, isEnabled() ? 1 : 0);
    RepaintPaintedBounds();
}

bool SmartComponent::IsHovered() const
{
    // The argument false leaves the children out: the mouse over a child component does not count
    // as hovering this one. A forced hover holds wherever the mouse is.
    return mForcedHover || isMouseOver(false);
}

// ---- geometry ----------------------------------------------------------------------------------

void SmartComponent::resized()
{
    // The layout runs before the listeners are told, so they see the children in their new places.
    UpdateLayout();
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentResized(this);
}

void SmartComponent::moved()
{
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentMoved(this);
}

void SmartComponent::UpdateLayout()
{
    const double width = getWidth();
    const double height = getHeight();
    // Each child's own mode decides how it is placed. With relW 0.25 in a parent 300 wide,
    // Resizing gives a width of 75; with w 50 and a scale of 1.5, UsingScale gives 75 whatever the
    // parent's size. The stored values are only read here, so rounding does not build up over
    // repeated layouts.
    for (NamedChild& entry : mNamedChildren)
    {
        double factor = 1.0;
        switch (entry.child->mResizeMode)
        {
        case Resizing:
            entry.child->setBounds(LayoutValue(entry.relX * width), LayoutValue(entry.relY * height),
                                   LayoutValue(entry.relW * width), LayoutValue(entry.relH * height));
            continue;
        case UsingScale: factor = GetScale(); break;
        case UsingDesktopScale:
            // Without a drawing context the factor is 0.5, the same as for a desktop scale of 1. A
            // desktop scale of 2 gives 1, so the stored bounds are used unchanged.
            factor = mDrawableContext != nullptr ? mDrawableContext->mDesktopScale * 0.5 : 0.5;
            break;
        default: continue;
        }
        entry.child->setBounds(LayoutValue(entry.x * factor), LayoutValue(entry.y * factor),
                               LayoutValue(entry.w * factor), LayoutValue(entry.h * factor));
    }
    UpdateDrawableBounds();
    // The rotation turns about a centre computed from the bounds, so the transform has to be
    // rebuilt when the size changes.
    SetRotation(mRotation);
    // An own look-and-feel scales its default font with the component.
    if (mLookAndFeel != nullptr)
        mLookAndFeel->ScaleDefaultFont(GetScale());
    // Both signals fire at each layout, including one in which only the other dimension changed or
    // neither did. Receivers must tolerate a repeated value.
    Fire(mBuiltInSignals.mHeightChanged, getHeight());
    Fire(mBuiltInSignals.mWidthChanged, getWidth());
}

void SmartComponent::UpdateRenderingScale()
{
    for (NamedChild& entry : mNamedChildren)
        entry.child->UpdateRenderingScale();
}

void SmartComponent::SetSize(int inWidth, int inHeight)
{
    setBounds(getX(), getY(), inWidth, inHeight);
}

void SmartComponent::SetHeight(int inHeight)
{
    setBounds(getX(), getY(), getWidth(), inHeight);
}

void SmartComponent::SetWidth(int inWidth)
{
    setBounds(getX(), getY(), inWidth, getHeight());
}

float SmartComponent::GetScale() const
{
    return mDrawableContext != nullptr ? mDrawableContext->mScale : 1.0f;
}

juce::Rectangle<int> SmartComponent::GetScaledBounds() const
{
    const float scale = GetScale();
    const auto bounds = getBounds().toDouble();
    const auto clamp = [](double inValue) { return int(std::clamp(inValue, double(INT_MIN), double(INT_MAX))); };
    // Rounds the edges outward instead of rounding the size, so the result covers each pixel the
    // scaled area touches. With x 3, width 5 and a scale of 1.5 the edges are 4.5 and 12, giving
    // left 4, right 12 and a width of 8.
    const int left = clamp(std::floor(bounds.getX() * scale));
    const int top = clamp(std::floor(bounds.getY() * scale));
    const int right = clamp(std::ceil(bounds.getRight() * scale));
    const int bottom = clamp(std::ceil(bounds.getBottom() * scale));
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom);
}

int SmartComponent::GetAvailableScreenHeight() const
{
    const auto* desktop = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(localPointToGlobal(
        juce::Point<int>()));
    // When no display is found the height counts as unlimited, so a caller that takes a minimum
    // with it is not restricted.
    if (desktop == nullptr)
        return INT_MAX;
    return desktop->userArea.getHeight() - getY();
}

void SmartComponent::SetSizeFromImage(const std::string& inImageAttribute)
{
    int width = 0;
    int height = 0;
    if (!GetImageSizeAttribute(inImageAttribute, width, height))
        return;
    // Width and height are decided separately and the image's proportions are not kept: a
    // component 120 wide and 0 high with a 64 by 32 image becomes 120 by 32.
    setBounds(getX(), getY(), getWidth() > 0 ? getWidth() : width, getHeight() > 0 ? getHeight() : height);
}

void SmartComponent::SetRotation(float inDegrees)
{
    // Taken before the angle is overwritten, because setting 0 may clear the transform only if a
    // rotation was in force.
    const bool rotated = mRotation != 0.0f;
    mRotation = inDegrees;
    // The factor converts degrees to radians. The centre includes the position because the toolkit
    // applies the transform in the parent's coordinates; halves are whole numbers, so a width of
    // 101 turns about 50.
    if (inDegrees != 0.0f)
        setTransform(juce::AffineTransform::rotation(inDegrees * 0.017453294f, float(getX() + getWidth() / 2),
                                                     float(getY() + getHeight() / 2)));
    else if (rotated)
        // Only a rotation of its own is undone: a transform set otherwise (a view's content
        // scale) stays through every layout.
        setTransform(juce::AffineTransform());
}

void SmartComponent::SetAlpha(float inAlpha, bool inAlsoNamedChildren)
{
    // The toolkit keeps the opacity as a transparency byte, 255 - round(alpha * 255) limited to
    // 0..255, and tells alphaChanged only when it changed.
    setAlpha(inAlpha);
    if (inAlsoNamedChildren)
        for (NamedChild& entry : mNamedChildren)
            entry.child->SetAlpha(inAlpha, true);
}

void SmartComponent::SetUrl(const std::string& inUrl)
{
    mUrl = inUrl;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SmartComponent::SetFitHeightToText(bool inValue)
{
    // Only one dimension can follow the text, so switching this on switches the other off.
    // Switching it off leaves the other as it was.
    mFitHeightToText = inValue;
    if (inValue)
        mFitWidthToText = false;
}

void SmartComponent::SetFitWidthToText(bool inValue)
{
    mFitWidthToText = inValue;
    if (inValue)
        mFitHeightToText = false;
}

void SmartComponent::RepaintPaintedBounds()
{
    // The painted area is in the parent's coordinates while repaint expects local ones, so the
    // position is subtracted: an area starting at (30, 20) in a component placed there starts at
    // (0, 0).
    repaint(GetPaintedBounds() - getPosition());
}

void SmartComponent::SetContentImage(const juce::Image& inImage)
{
    if (mContentImage == inImage)
        return;
    mContentImage = inImage;
}

// ---- drawing context and OpenGL pass -----------------------------------------------------------

void SmartComponent::AttachToParentContext()
{
    if (SmartComponent* parent = FindSmartParent())
    {
        // The context is set before RegisterInContext, which works with it. Without a smart
        // ancestor the current context stays.
        SetDrawableContext(parent->GetDrawableContext());
        RegisterInContext();
    }
}

void SmartComponent::OpenGLContextCreated()
{
    // Walks the toolkit's children rather than the named ones, so smart components that were never
    // handed to AddNamedChild are reached too. OpenGLContextClosing follows the same path.
    for (int i = 0; i < getNumChildComponents(); ++i)
        if (auto* child = dynamic_cast<SmartComponent*>(getChildComponent(i)))
            child->OpenGLContextCreated();
}

void SmartComponent::OpenGLContextClosing()
{
    for (int i = 0; i < getNumChildComponents(); ++i)
        if (auto* child = dynamic_cast<SmartComponent*>(getChildComponent(i)))
            child->OpenGLContextClosing();
}


bool SmartComponent::NeedsOpenGLRendering() const
{
    // This component's own visibility is not tested; hidden named children are passed over
    // together with what lies below them.
    if (IsOpenGLRendered())
        return true;
    for (const NamedChild& entry : mNamedChildren)
        if (entry.child->isVisible() && entry.child->NeedsOpenGLRendering())
            return true;
    return false;
}

// ---- image attributes --------------------------------------------------------------------------

bool SmartComponent::SetImageAttribute(const std::string& inName, const std::string& inValue, bool inReport)
{
    // Returning false, here or when the path cannot be resolved, leaves an earlier value of the
    // attribute in place. RemoveImageAttribute is the way to clear it.
    if (inValue.empty())
        return false;
    if (inValue == kNoImage)
    {
        mImageAttributes[inName] = kNoImage;
        return true;
    }
    std::string resolved;
    if (!CorvaneImageManager::GetInstance()->ResolveImagePath(inValue, resolved, false, inReport))
        return false;
    mImageAttributes[inName] = resolved;
    return true;
}

bool SmartComponent::SetImageAttributeFromPath(const std::string& inName, const std::string& inPath)
{
    if (inPath.empty())
        return false;
    std::string resolved;
    CorvaneImageManager* manager = CorvaneImageManager::GetInstance();
    if (!manager->ResolveImagePath(inPath, resolved, true, true))
        return false;
    // The strip is reloaded on each call, even when the attribute already holds the same resolved
    // name, and before that name is stored.
    manager->ReloadImageStrip(resolved);
    mImageAttributes[inName] = resolved;
    return true;
}

std::string SmartComponent::GetImageAttributeText(const std::string& inName) const
{
    const auto found = mImageAttributes.find(inName);
    return found == mImageAttributes.end() ? std::string() : found->second;
}

juce::Image SmartComponent::GetImageAttribute(const std::string& inName) const
{
    const std::string name = GetImageAttributeText(inName);
    if (name.empty() || name == kNoImage)
        return {};
    CorvaneImageManager* manager = CorvaneImageManager::GetInstance();
    // An entry can exist without a valid picture, so both are tested. After the reload the entry
    // is looked up again, and a null image is returned if there is still none.
    if (auto* entry = manager->FindImage(name); entry != nullptr && entry->image.isValid())
        return entry->image;
    manager->ReloadImage(name);
    auto* entry = manager->FindImage(name);
    return entry != nullptr ? entry->image : juce::Image();
}

bool SmartComponent::GetImageSizeAttribute(const std::string& inName, int& outWidth, int& outHeight) const
{
    const std::string name = GetImageAttributeText(inName);
    if (name.empty() || name == kNoImage)
        return false;
    CorvaneImageManager* manager = CorvaneImageManager::GetInstance();
    const std::string path = manager->FindImageFile(name);
    // Sizes known to the manager are used without opening the file. Otherwise the size is read
    // from the file and handed to the manager under the same path. The output values are left
    // untouched when the result is false, so callers should initialise them.
    if (auto* entry = manager->FindImage(path); entry != nullptr && entry->width > 0 && entry->height > 0)
    {
        outWidth = entry->width;
        outHeight = entry->height;
        return true;
    }
    const auto size = CorvaneImageManager::GetImageFileSize(path);
    if (!size)
        return false;
    manager->InsertImageSize(path, size->first, size->second);
    outWidth = size->first;
    outHeight = size->second;
    return true;
}

bool SmartComponent::GetStripImageSizeAttribute(const std::string& inName, int inIndex, int& outWidth,
                                                int& outHeight) const
{
    const std::string name = GetImageAttributeText(inName);
    if (name.empty() || name == kNoImage)
        return false;
    return CorvaneImageManager::GetInstance()->GetImageSize(name, inIndex, outWidth, outHeight);
}

juce::Image SmartComponent::GetImageFromStripAttribute(const std::string& inName, int inIndex) const
{
    const std::string name = GetImageAttributeText(inName);
    // The index becomes unsigned in the call below, where -1 would turn into 4294967295, so
    // negative ones are turned away here.
    if (name.empty() || name == kNoImage || inIndex < 0)
        return {};
    return CorvaneImageManager::GetInstance()->GetImageFromStrip(name, uint32_t(inIndex));
}

std::string SmartComponent::GetBackgroundImageName() const
{
    // Gives the text of the normal state whatever state is shown, unlike
    // GetCurrentBackgroundImageKey, which chooses by state. It can be empty or the "NO_IMAGE"
    // marker.
    return GetImageAttributeText("bg-image");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
