// Popups placed next to a reference component from their rf- attributes: the alignment codes,
// the places and fractions they give, and the exact texts of their errors.
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/declarativeui/XMLTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::ErrorOf;
using Corvane::Test::XmlDocs;

namespace
{

class ReferencePositions : public Corvane::Test::UiTest
{
protected:
    ReferencePositions() : mParent("parent"), mReference("ref"), mPopup("popup")
    {
        mParent.setBounds(0, 0, 400, 300);
        mParent.addAndMakeVisible(mReference);
        mParent.addAndMakeVisible(mPopup);
        mReference.setBounds(100, 50, 80, 20);
        mPopup.setBounds(0, 0, 60, 40);
    }

    ReferencePosition Read(const std::string& inAttributes)
    {
        ReferencePosition position;
        position.ReadFromXML(mDocs.Parse("<popup " + inAttributes + "/>"), nullptr, "popup", mShared);
        return position;
    }

    // Reads the attributes, registers the reference and places the popup.
    ReferencePosition Place(const std::string& inAttributes)
    {
        ReferencePosition position = Read(inAttributes);
        position.mReferences["ref"] = &mReference;
        position.mReferenceName = "ref";
        position.InitRefPosition(mPopup);
        return position;
    }

    XmlDocs mDocs;
    SShared mShared;
    SmartComponent mParent;
    SmartComponent mReference;
    SmartComponent mPopup;
};

TEST_F(ReferencePositions, AlignmentTextsGiveTheirCodes)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 128}, {"C", 0},   {"CC", 0},  {"CTO", 1},       {"LOTO", 9}, {"TOC", 1},
        {"TX", 2},  {"BO", 3},  {"BI", 4},  {"TOLOabc", 9},   {"RI", 24},  {"RO", 32},
    };
    for (const auto& [text, code] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Read(std::string("rf-alignment=\"") + text + "\"").mAlignment, code);
    }
    mShared.mStringConstants["SIDE"] = "LO";
    EXPECT_EQ(Read("rf-alignment=\"SIDE\" rf-padding-alignment=\"2*3\"").mPaddingY, 6);

    const std::pair<const char*, const char*> errors[] = {
        {"rf-alignment=\"T\"", "bad alignment syntax for reference position: \"T\""},
        {"rf-alignment=\"TOL\"", "bad alignment syntax for reference position: \"TOL\""},
        {"rf-alignment=\"\"", "bad alignment syntax for reference position: \"\""},
        {"rf-alignment=\"XO\"", "bad alignment syntax for reference position: \"XO\""},
        {"rf-x=\"10\" rf-alignment=\"BO\"", "popup : rf-alignment is not compatible with rf-{x|y}[-rel]"},
        {"custom-comp-y=\"5\" custom-comp-placement=\"BO\"", "popup : rf-alignment is not compatible with rf-{x|y}[-rel]"},
    };
    for (const auto& [attributes, error] : errors)
    {
        SCOPED_TRACE(attributes);
        EXPECT_EQ(ErrorOf([&] { Read(attributes); }), error);
    }
    EXPECT_EQ(Read("rf-x=\"-1\" rf-alignment=\"BO\"").mAlignment, 3);
}

TEST_F(ReferencePositions, OldNamesAndLegacyOffsets)
{
    EXPECT_EQ(Read("custom-comp-placement=\"BO\" padding-around-comp=\"4\"").mPaddingX, 4);
    const ReferencePosition legacy = Read("custom-comp-x-rel=\"4.5\" custom-comp-y-rel=\"-2.5\"");
    EXPECT_EQ(legacy.mAlignment, 0);
    EXPECT_EQ(legacy.mPaddingX, 5);
    EXPECT_EQ(legacy.mPaddingY, -3);

    ReferencePosition position;
    position.mChangeCompPos = false;
    position.ReadFromXML(mDocs.Parse("<popup/>"), nullptr, "popup", mShared);
    EXPECT_TRUE(position.mChangeCompPos);
    EXPECT_FALSE(Read("change-comp-pos=\"0\"").mChangeCompPos);
    // A style supplies what the element lacks.
    position.ReadFromXML(mDocs.Parse("<popup/>"), mDocs.Parse("<style rf-y=\"7\"/>"), "popup", mShared);
    EXPECT_EQ(position.mY, 7.f);
}

TEST_F(ReferencePositions, PlacesAreStoredAsFractionsOfTheParent)
{
    struct Case
    {
        const char* mAttributes;
        float mX;   // pixels
        float mY;
    };
    const Case cases[] = {
        {"rf-alignment=\"BO\"", 110, 70},
        {"rf-alignment=\"BO\" rf-padding-alignment=\"5\"", 110, 65},
        {"rf-alignment=\"TOLO\"", 40, 10},
        {"rf-alignment=\"RIBI\"", 100, 50},
        {"", 100, 10},   // bottom-left corner on the reference's top-left corner
        {"rf-x=\"30\" rf-y=\"20\"", 30, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        const ReferencePosition position = Place(c.mAttributes);
        EXPECT_FLOAT_EQ(position.mX, c.mX / 400.f);
        EXPECT_FLOAT_EQ(position.mY, c.mY / 300.f);
    }
    EXPECT_TRUE(Place("rf-x=\"30\" rf-y=\"20\"").mFixedPosition);

    // Aligned places are clamped into the parent.
    mReference.setBounds(380, 290, 20, 10);
    const ReferencePosition clamped = Place("rf-alignment=\"ROBO\"");
    EXPECT_FLOAT_EQ(clamped.mX, 340.f / 400.f);
    EXPECT_FLOAT_EQ(clamped.mY, 260.f / 300.f);

    // A reference that is not registered changes nothing.
    ReferencePosition unknown = Read("rf-alignment=\"BO\"");
    unknown.mReferenceName = "other";
    unknown.InitRefPosition(mPopup);
    EXPECT_EQ(unknown.mX, -1.f);
}

TEST_F(ReferencePositions, PlacesOutsideTheParentAreRefused)
{
    EXPECT_EQ(ErrorOf([&] { Place("rf-y=\"10\""); }), "Component not well positionned - x:-1.000000");
    EXPECT_EQ(ErrorOf([&] { Place("rf-x=\"10\" rf-y=\"-4\""); }), "Component not well positionned - y:-4.000000");
    EXPECT_EQ(ErrorOf([&] { Place("rf-x=\"350\" rf-y=\"10\""); }),
              "Component too large - x:350.000000 w:60 pw:400 for component ref");
    EXPECT_EQ(ErrorOf([&] { Place("rf-x=\"10\" rf-y=\"270\""); }),
              "Component too high - y:270.000000 h:40 ph:300 for component ref");
    mPopup.setSize(500, 40);
    EXPECT_EQ(ErrorOf([&] { Place("rf-alignment=\"C\""); }),
              "Component too large - x:0.000000 w:500 pw:400 for component ref");

    // A parent of zero size gives finite fractions.
    mParent.setSize(0, 0);
    mPopup.setSize(0, 0);
    mReference.setBounds(0, 0, 0, 0);
    const ReferencePosition collapsed = Place("rf-alignment=\"C\"");
    EXPECT_EQ(collapsed.mX, 0.f);
    EXPECT_EQ(collapsed.mY, 0.f);
}

} // namespace
