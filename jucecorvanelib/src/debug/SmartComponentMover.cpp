#include "jucecorvanelib/src/debug/SmartComponentMover.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
const char* const kRows[] = {"title", "x", "y", "w", "h"};
}

SmartComponentMover::SmartComponentMover(const std::string& inName)
    : DebugComponentEditor(inName), mTitle(inName + "_title")
{
    for (const char* name : kRows)
    {
        ComponentAttributeEditor& row = AddRow(name);
        row.setVisible(true);
        addChildComponent(row);
        row.GetTextField().addListener(this);
    }
    SetupTitleLabel(mTitle, *this, "Component Mover");
}

SmartComponentMover::~SmartComponentMover()
{
    for (const auto& row : mRows)
        row->GetTextField().removeListener(this);
}

void SmartComponentMover::UpdateLayout()
{
    mTitle.setBounds(25, 0, getWidth(), 50);
    LayoutRows();
}

void SmartComponentMover::UpdateFromComponent()
{
    if (mComponent == nullptr)
    {
        for (const char* name : kRows)
            SetAttributeText(name, "");
        return;
    }
    const juce::Rectangle<int> bounds = mComponent->getBounds();
    SetAttributeText("title", mComponent->getName().toStdString());
    SetAttributeText("x", std::to_string(bounds.getX()));
    SetAttributeText("y", std::to_string(bounds.getY()));
    SetAttributeText("w", std::to_string(bounds.getWidth()));
    SetAttributeText("h", std::to_string(bounds.getHeight()));
}

void SmartComponentMover::onSmartComponentMouseDown(SmartComponent* /*inComponent*/, const juce::MouseEvent& inEvent)
{
    if (mComponent != nullptr)
    {
        // Keys move the component only after a Shift-press on it took the focus here.
        const bool shift = inEvent.mods.isShiftDown();
        setWantsKeyboardFocus(shift);
        grabKeyboardFocus();
        if (shift)
        {
            mDragStartX = mComponent->getX();
            mDragStartY = mComponent->getY();
        }
    }
    UpdateFromComponent();
}

void SmartComponentMover::onSmartComponentMouseDrag(SmartComponent* /*inComponent*/, const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isShiftDown())
        return;
    if (mComponent != nullptr)
        if (auto* parent = dynamic_cast<SmartComponent*>(mComponent->getParentComponent()))
        {
            const float dx = inEvent.position.x - inEvent.mouseDownPosition.x;
            const float dy = inEvent.position.y - inEvent.mouseDownPosition.y;
            int x = mDragStartX + int(std::nearbyint(dx));
            int y = mDragStartY + int(std::nearbyint(dy));
            x = std::max(std::min(x, parent->getWidth() - mComponent->getWidth()), 0);
            y = std::max(std::min(y, parent->getHeight() - mComponent->getHeight()), 0);
            mComponent->setBounds(x, y, mComponent->getWidth(), mComponent->getHeight());
            mComponent->RememberChildBounds();
        }
    UpdateFromComponent();
}

bool SmartComponentMover::keyPressed(const juce::KeyPress& inKey)
{
    if (mComponent == nullptr)
        return false;
    const int code = inKey.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey && code != juce::KeyPress::leftKey &&
        code != juce::KeyPress::rightKey)
        return false;
    juce::Rectangle<int> area;
    if (const juce::Component* parent = mComponent->getParentComponent())
        area = parent->getLocalBounds();
    else
        area = juce::Desktop::getInstance().getDisplays().getTotalBounds(true);
    int x = mComponent->getX(), y = mComponent->getY();
    const int maxX = area.getWidth() - mComponent->getWidth();
    const int maxY = area.getHeight() - mComponent->getHeight();
    if (code == juce::KeyPress::upKey)
        y = y > maxY ? maxY : y - 1;
    else if (code == juce::KeyPress::downKey)
        y = std::min(y + 1, maxY);
    else if (code == juce::KeyPress::leftKey)
        x = x > maxX ? maxX : x - 1;
    else
        x = std::min(x + 1, maxX);
    mComponent->setBounds(std::max(x, 0), std::max(y, 0), mComponent->getWidth(), mComponent->getHeight());
    if (dynamic_cast<SmartComponent*>(mComponent->getParentComponent()) != nullptr)
        mComponent->RememberChildBounds();
    return true;
}

void SmartComponentMover::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    bool ours = false;
    for (const auto& row : mRows)
        ours = ours || &row->GetTextField() == &inEditor;
    if (!ours || mComponent == nullptr)
        return;
    // A text that is no expression leaves the component where it is.
    try
    {
        const int x = GetAttributeValueAsInt("x"), y = GetAttributeValueAsInt("y");
        const int w = GetAttributeValueAsInt("w"), h = GetAttributeValueAsInt("h");
        mComponent->setBounds(x, y, w, h);
    }
    catch (const std::exception&)
    {
    }
}

} // namespace Corvane::JuceCorvaneLib::Debug
