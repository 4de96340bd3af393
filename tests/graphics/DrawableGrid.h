#pragma once
// A test sheet of drawables: each read from its own XML element into a cell of a grid, with the
// cell's size as its bounds, painted cell by cell on a dark background.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/IDrawable.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test {

class DrawableGrid
{
public:
    DrawableGrid(int inColumns, int inCellWidth, int inCellHeight)
        : mColumns(inColumns), mCellWidth(inCellWidth), mCellHeight(inCellHeight)
    {
    }

    // Bounds first, then the XML (prefix as given, area read), as a component's build does.
    template <class D>
    D& Add(const std::string& inXml, const std::string& inPrefix = {})
    {
        auto drawable = std::make_unique<D>();
        drawable->SetBounds({0.0f, 0.0f, float(mCellWidth - 2 * kGap), float(mCellHeight - 2 * kGap)});
        mTexts.push_back(std::make_unique<XmlText>(inXml));
        drawable->InitFromXML(mTexts.back()->Root(), nullptr, mShared, inPrefix, true);
        D& added = *drawable;
        mDrawables.push_back(std::move(drawable));
        return added;
    }

    int Width() const { return mColumns * mCellWidth; }
    int Height() const { return (int(mDrawables.size()) + mColumns - 1) / mColumns * mCellHeight; }

    void Paint(juce::Graphics& g) const
    {
        g.fillAll(juce::Colour(0xff202024));
        for (size_t i = 0; i < mDrawables.size(); ++i)
        {
            const juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(int(i) % mColumns * mCellWidth + kGap, int(i) / mColumns * mCellHeight + kGap);
            g.reduceClipRegion(0, 0, mCellWidth - 2 * kGap, mCellHeight - 2 * kGap);
            g.setColour(juce::Colour(0xff303036));
            g.fillAll();
            mDrawables[i]->Draw(g);
        }
    }

    juce::Image Render() const
    {
        return RenderPainted(Width(), Height(), [&](juce::Graphics& g) { Paint(g); });
    }

    Corvane::JuceCorvaneLib::SShared mShared;

private:
    static constexpr int kGap = 5;
    int mColumns, mCellWidth, mCellHeight;
    std::vector<std::unique_ptr<XmlText>> mTexts;
    std::vector<std::unique_ptr<Corvane::JuceCorvaneLib::IDrawable>> mDrawables;
};

} // namespace Corvane::Test
