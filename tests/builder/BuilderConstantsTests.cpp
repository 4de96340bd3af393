// Constants, styles, skins, resolutions and auxiliary files of a build: the values they define and
// their exact refusals.
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/presets/NeutralBrowserController.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// The lookups read the tables of the latest build and give a marker for a missing name, so a test
// can tell an undefined constant from an empty or zero one.
class BuilderConstants : public Corvane::Test::BuilderTest
{
protected:
    // Builds a document of the constants and an empty components node.
    bool BuildConstants(const std::string& inConstants, const char* inVersion = nullptr)
    {
        // A null version leaves the attribute out, and the builder then takes the file as version
        // 1; "2" adds syntax_version="2" to the root.
        const std::string version = inVersion ? std::string(" syntax_version=\"") + inVersion + "\"" : "";
        return Build("<gui" + version + "><constants>" + inConstants + "</constants><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></gui>");
    }
    std::string String(const std::string& inName) const
    {
        const auto& table = mBuilder->GetShared().mStringConstants;
        const auto found = table.find(inName);
        return found == table.end() ? "<none>" : found->second;
    }
    double Double(const std::string& inName) const
    {
        const auto& table = mBuilder->GetShared().mDoubleConstants;
        const auto found = table.find(inName);
        // No document here defines -999, so this value means that the constant is absent.
        return found == table.end() ? -999.0 : found->second;
    }
};

TEST_F(BuilderConstants, ConstantsOfEveryKind)
{
    // The last member is the index of the current value, here 2 for "Hard". A constant with
    // param="Mode" therefore takes its third v node.
    mParams[7] = {"Mode", {"Soft", "Mid", "Hard"}, 2};
    ASSERT_TRUE(BuildConstants(R"(<double name="W" value="10"/><double name="W2" value="W*2+1"/>
        <double name="W" value="99" ignore-if-exists="1"/><color name="RED" value="FFFF0000"/>
        <string name="UNIT" value="px"/><string name="LABEL" value="20 UNIT"/><double name="BLOCK_IDX" value="3"/>
        <double name="MODE_X" param="Mode"><v val="1"/><v val="2"/><v val="W*3"/></double>
        <string name="MODE_NAME" param="Mode"><v val="a"/><v val="b"/><v val="LABEL!"/></string>
        <if constant="W2"><string name="NO" value="x"/></if><if constant="W/10"><string name="YES" value="y"/></if>)"))
        << mBuilder->GetLastError();
    // The second W, with value 99, carries ignore-if-exists="1" and is passed over, so the first
    // value stays and W2 becomes 10*2+1.
    EXPECT_EQ(Double("W"), 10);
    EXPECT_EQ(Double("W2"), 21);
    EXPECT_EQ(mBuilder->GetShared().mColourConstants.at("RED"), 0xFFFF0000u);
    EXPECT_EQ(String("LABEL"), "20 px");
    // The third v is "W*3", evaluated with W = 10.
    EXPECT_EQ(Double("MODE_X"), 30);
    // The third v is "LABEL!". LABEL is replaced by its own value, in which UNIT had already
    // become "px".
    EXPECT_EQ(String("MODE_NAME"), "20 px!");
    // W2 is 21 and not 1, so the block is left out without failing the build; inside
    // predefined-styles a condition of 2 is an error. W/10 gives 1, so YES is defined.
    EXPECT_EQ(String("NO"), "<none>");
    EXPECT_EQ(String("YES"), "y");
    // Built-ins.
    EXPECT_EQ(Double("__HOSTED__"), 0);
    EXPECT_EQ(Double("SOUND_DESIGN_MODE"), 0);
    EXPECT_EQ(String("PRODUCT_NAME"), "");
}

// A browser over the instruments of its ids, and nothing else.
class InstrumentsBrowser : public Corvane::Test::NeutralBrowserController
{
public:
    // Ids are kept as given, duplicates included, so that removing them is left to the code under
    // test.
    explicit InstrumentsBrowser(std::vector<std::string> inIds) : mIds(std::move(inIds)) {}
    std::vector<std::string> GetInstrumentIds() const override { return mIds; }
    std::vector<std::string> mIds;
};

// Supplies a default constructor and nothing more; the test gives it a browser through
// SetPresetBrowserController.
struct BrowsingManager : IPresetManager
{
    BrowsingManager() : IPresetManager(nullptr) {}
};

TEST_F(BuilderConstants, TheMainViewCountsTheBrowsedInstrumentsAndTheirVariations)
{
    BrowsingManager manager;
    mPresetManager = &manager;
    // Without a browser there is nothing to count.
    ASSERT_TRUE(BuildConstants("")) << mBuilder->GetLastError();
    // With a manager but no browser the constants are missing altogether, not zero.
    EXPECT_EQ(Double("INSTRUMENTS_NB"), -999.0);
    EXPECT_EQ(Double("VARIATIONS_NB"), -999.0);

    manager.SetPresetBrowserController(std::make_unique<InstrumentsBrowser>(std::vector<std::string>{"37", "12", "37"}));
    ASSERT_TRUE(BuildConstants(R"(<double name="ROWS" value="INSTRUMENTS_NB*2"/>)")) << mBuilder->GetLastError();
    EXPECT_EQ(Double("INSTRUMENTS_NB"), 4);
    EXPECT_EQ(Double("VARIATIONS_NB"), 2);   // an instrument listed twice counts once
    // The counts exist before the document's own constants are evaluated, so ROWS can use them:
    // 4*2.
    EXPECT_EQ(Double("ROWS"), 8);
    // Same manager and browser, but a view of slot 1: the counts are not defined there.
    ASSERT_TRUE(Build(R"(<gui><constants/><components x="0" y="0" w="PW" h="PH"/></gui>)", 1));
    EXPECT_EQ(Double("INSTRUMENTS_NB"), -999.0);
    // The manager is a local that dies with this test body while the fixture lives on, so the
    // builder is dropped and the pointer cleared first.
    mBuilder.reset();
    mPresetManager = nullptr;
}

TEST_F(BuilderConstants, RefusedConstantsAndTheirTexts)
{
    // Mode has three values, so the rows that give M four v nodes or one are refused for their
    // number, before any value is chosen.
    mParams[7] = {"Mode", {"Soft", "Mid", "Hard"}, 2};
    const struct
    {
        const char* constants;
        const char* version;
        const char* error;
    } cases[] = {
        {R"(<double name="2x" value="1"/>)", nullptr, "Constants can't begin with a '-' or a number: 2x"},
        {R"(<double name="-gap" value="1"/>)", nullptr, "Constants can't begin with a '-' or a number: -gap"},
        {R"(<string name="" value="1"/>)", nullptr, "Constants can't begin with a '-' or a number: "},
        {R"(<double value="1"/>)", nullptr, "Attribute (name) required not defined"},
        {R"(<string name="BLOCK" value="1"/>)", nullptr,
         "Constant BLOCK conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {R"(<string name="BLOCK_IDX" value="1"/>)", nullptr,
         "Constant BLOCK_IDX conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {R"(<string name="BLOCK_IDX" value="1"/>)", "2", "Constant BLOCK_IDX is reserved by ParamBlockSelector."},
        {R"(<double name="A" value="1"/><double name="A" value="2" ignore-if-exists="true"/>)", nullptr,
         "Double constant A already exists !"},
        {R"(<double name="M" param="Mode"><v val="1"/><v val="2"/><v val="3"/><v val="4"/></double>)", nullptr,
         "Number of values node of constant M doesn't match with nb of discrete values of param Mode : 4 vs 3 "},
        {R"(<string name="M" param="Mode"><v val="1"/></string>)", nullptr,
         "Number of values node of constant M doesn't match with nb of discrete values of param Mode : 1 vs 3 "},
        {R"(<double name="M" param="Mode"><v/><v val="2"/><v val="3"/></double>)", nullptr,
         "Attribute (val) required not defined"},
    };
    // Some rows differ from an accepted constant in one detail: ignore-if-exists="true" does not
    // count as set, though "1" does, and BLOCK_IDX is refused as a string but accepted as a
    // double. With version 2 the BLOCK_IDX text changes.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildConstants(c.constants, c.version)) << c.constants;
        EXPECT_EQ(Error(), c.error) << c.constants;
    }
    // In a file of the newer syntax BLOCK is a constant like any other.
    EXPECT_TRUE(BuildConstants(R"(<string name="BLOCK" value="1"/>)", "2")) << mBuilder->GetLastError();
}

TEST_F(BuilderConstants, UnknownConstantKindsAreLoggedAndTheWalkGoesOn)
{
    // The capture has to exist before the build, since the message is logged during it.
    Corvane::Test::LogCapture log({"gui"}, "builder_constants_unknown");
    // The build reports failure, yet the double after the unknown node is still defined.
    EXPECT_FALSE(BuildConstants(R"(<integer name="N" value="1"/><double name="After" value="2"/>)"));
    EXPECT_EQ(Double("After"), 2);
    EXPECT_TRUE(log.Contains("[XML] Constants Node not existing integer title = N")) << log.All();
}

TEST_F(BuilderConstants, PredefinedStylesInheritAndRefuse)
{
    // In a title the part before the colon is the style's own name and the part after it the style
    // it inherits from. ":Base" thus defines a style with an empty name.
    ASSERT_TRUE(Build(R"(<gui><predefined-styles>
        <predefined-style title="Base" a="1" b="2"><child/></predefined-style>
        <predefined-style title="Big:Base" b="3" c="4"><extra/></predefined-style>
        <predefined-style title=":Base" a="9"/>
        <if constant="1"><predefined-style title="Cond" a="1"/></if>
        <for src="k" from="1" to="2"><predefined-style title="Loop k" a="k"/></for>
        </predefined-styles><components x="0" y="0" w="PW" h="PH"/></gui>)"))
        << mBuilder->GetLastError();
    const auto& styles = mBuilder->GetShared().mStyleNodes;
    const auto* big = styles.at("Big");
    std::string attributes;
    for (const auto* a = big->first_attribute(); a != nullptr; a = a->next_attribute())
        attributes += std::string(a->name(), a->name_size()) + "=" + std::string(a->value(), a->value_size()) + " ";
    // Big takes a from Base, replaces b=2 by its own 3 and adds c. The child nodes of both styles
    // are kept as well.
    EXPECT_EQ(attributes, "a=1 b=3 c=4 ");
    EXPECT_NE(big->first_node("child"), nullptr);
    EXPECT_NE(big->first_node("extra"), nullptr);
    // The if and for nodes work among styles too: k runs from 1 to 2 inclusive and is replaced in
    // the title "Loop k".
    for (const char* name : {"", "Cond", "Loop 1", "Loop 2"})
        EXPECT_EQ(styles.count(name), 1u) << name;

    const struct
    {
        const char* styles;
        const char* error;
    } cases[] = {
        {R"(<predefined-style title="Big:"/>)", "Style     not found in predefined styles so Big can't inherits from"},
        {R"(<predefined-style title="S"/><predefined-style title="S"/>)", "Style    S already found    in predefined styles"},
        {R"(<if constant="2"><predefined-style title="S"/></if>)", "<if>: constant must evaluate to 0 or 1."},
        {R"(<if constant="-1" positive_or_negative="1"/>)", "<if>: constant must evaluate to 0 or 1."},
        {R"(<if><predefined-style title="S"/></if>)", "if: Attribute (constant) required not defined"},
        {R"(<style title="S"/>)", "predefined-styles    - Node not existing    style"},
    };
    // "Big:" is not read as a style without a parent: the empty name after the colon is looked up
    // and not found. The <if> rows show that 2 is refused, and -1 too, even with
    // positive_or_negative="1".
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Build(std::string("<gui><predefined-styles>") + c.styles + "</predefined-styles><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></gui>"));
        EXPECT_EQ(Error(), c.error) << c.styles;
    }
}

TEST_F(BuilderConstants, AuxiliaryFilesShareTheSyntaxVersion)
{
    Write("gui_xml/styles.xml", R"(<root><constants><double name="FROM_FILE" value="5"/></constants>
        <predefined-styles><predefined-style title="Filed" w="FROM_FILE"/></predefined-styles></root>)");
    Write("gui_xml/styles2.xml", R"(<root syntax_version="2"><predefined-styles/></root>)");
    // This file includes itself. The build must still end and define ONCE a single time, as a
    // second definition without ignore-if-exists would be refused.
    Write("gui_xml/self.xml", R"(<root><constants><xmlfile filename="gui_xml/self.xml"/>
        <double name="ONCE" value="1"/></constants></root>)");
    ASSERT_TRUE(Build(R"(<gui><constants><xmlfile filename="gui_xml/self.xml"/></constants>
        <predefined-styles><predef-xml-file filename="gui_xml/styles.xml"/></predefined-styles><components x="0" y="0" w="PW" h="PH"/></gui>)"))
        << mBuilder->GetLastError();
    // The file was named inside predefined-styles, yet its constants node is read as well.
    EXPECT_EQ(Double("FROM_FILE"), 5);
    EXPECT_EQ(Double("ONCE"), 1);
    EXPECT_EQ(mBuilder->GetShared().mStyleNodes.count("Filed"), 1u);

    // The main file states no version and counts as 1, so a file of version 2 cannot be pulled
    // into it.
    EXPECT_FALSE(Build(R"(<gui><predefined-styles><predef-xml-file filename="gui_xml/styles2.xml"/></predefined-styles>
        <components x="0" y="0" w="PW" h="PH"/></gui>)"));
    const std::string error = Error();
    // The message also holds text in front of each file name that is not compared, so the opening
    // and the two name and version pieces are checked separately.
    EXPECT_EQ(error.rfind("The file has an incompatible syntax version.\n  ", 0), 0u) << error;
    EXPECT_NE(error.find("gui.xml uses version 1.\n  "), std::string::npos) << error;
    EXPECT_NE(error.find("gui_xml/styles2.xml uses version 2.\n"), std::string::npos) << error;
}

TEST_F(BuilderConstants, ResolutionsScaleTheViewAndFollowTheSizeParameter)
{
    // Index 0 makes "50%" the current size. The names must equal those of the resolution nodes,
    // position by position, as the refusal at the end of this test shows.
    mParams[3] = {"Size", {"50%", "75%", "100%"}, 0};
    ASSERT_TRUE(BuildConstants(R"(<string name="__SIZE__" param="Size"/>)")) << mBuilder->GetLastError();
    const std::string resolutions = R"(<resolutions><r name="50%" w="200" h="100"/><r name="75%" w="300" h="150"/>
        <r name="100%" w="400" h="200" path="200%"/></resolutions>)";
    ASSERT_TRUE(Build("<gui><constants><string name=\"__SIZE__\" param=\"Size\"/></constants>" + resolutions +
                      "<components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></gui>"))
        << mBuilder->GetLastError();
    ASSERT_EQ(mBuilder->GetResolutions().size(), 3u);
    EXPECT_EQ(mBuilder->GetResolutions()[2].mImagePath, "200%");
    int told = 0;
    mBuilder->AddResolutionListener([&] { ++told; });
    mBuilder->SetResolution("75%");
    EXPECT_FLOAT_EQ(mBuilder->GetScaleFactor(), 0.75f);
    EXPECT_EQ(mView->getBounds(), juce::Rectangle<int>(0, 0, 300, 150));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(mBuilder->SelectNextResolution());
    EXPECT_EQ(mView->getWidth(), 400);
    // 100% is the last entry, so there is nothing further to select and the call reports false.
    EXPECT_FALSE(mBuilder->SelectNextResolution());
    {
        Corvane::Test::LogCapture log({"gui"}, "builder_resolutions");
        // An empty name is accepted without a log message.
        mBuilder->SetResolution("");
        EXPECT_EQ(log.All(), "");
    }
    EXPECT_TRUE(mBuilder->SelectPreviousResolution());
    // Had the empty name left 100% selected, a step back would give 75%; instead it lands on the
    // last entry.
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "100%");

    // Image sets for the display's scale: 100 % on a display of scale 2 takes the 200 % images.
    EXPECT_EQ(mBuilder->SelectImageResolution(2.0), "200%");
    mBuilder->SetResolution("50%");
    // The 50% entry has no path, so its image set goes by its own name. At scale 2 it comes to 100
    // %, the entry whose path is "200%".
    EXPECT_EQ(mBuilder->SelectImageResolution(1.0), "50%");
    EXPECT_EQ(mBuilder->SelectImageResolution(2.0), "200%");
    // The size parameter's resolution when the area holds it, else the largest the area holds.
    mBuilder->SelectResolutionForArea(350, 1000, 1.0);
    // An area 350 wide would also hold 75%, which is 300 wide, but the size parameter's 50% fits
    // and so wins over the larger one.
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "50%");
    mBuilder->SetResolution("100%");
    mBuilder->SelectResolutionForArea(350, 1000, 1.0);
    // 100% is now the wanted size, but its 400 do not fit into 350, so the largest that fits is
    // taken, 75% with 300.
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "75%");
    // No resolution fits into 10 by 10; the smallest is selected all the same.
    mBuilder->SelectResolutionForArea(10, 10, 1.0);
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "50%");

    mParams[3] = {"Size", {"Small", "Large"}, 0};
    EXPECT_FALSE(Build(R"(<gui><constants><string name="__SIZE__" param="Size"/></constants><resolutions>
        <r name="50%" w="1" h="1"/><r name="100%" w="2" h="2"/></resolutions><components x="0" y="0" w="PW" h="PH"/></gui>)"));
    EXPECT_EQ(Error(), "The resolutions node doesn't match the size parameter: Got \"Small\" in param, \"50%\" in "
                       "resolution node.");
}

TEST_F(BuilderConstants, SkinsComeFromTheSkinsFolder)
{
    Write("gui_xml/skins/Dark.xml", R"(<skins><skin display-name="Night"><subskin filename="Darker"/></skin></skins>)");
    Write("gui_xml/skins/Darker.xml", R"(<skins><skin/></skins>)");
    Write("gui_xml/skins/Light.xml", R"(<skins><skin/></skins>)");
    ASSERT_TRUE(BuildConstants(R"(<string name="__SKIN__" value="Light"/>)")) << mBuilder->GetLastError();
    // Three files give two skins: Darker is named as a subskin of Dark and is not listed by
    // itself.
    ASSERT_EQ(mBuilder->GetSkins().size(), 2u);
    EXPECT_EQ(mBuilder->GetSkins()[0].mDisplayName, "Night");
    // The constant holds the skin's file name; the display name is kept apart in the skin list.
    EXPECT_EQ(String("__SKIN__"), "Light");

    // No file is called Blue.xml, so the default names no skin and the build fails.
    EXPECT_FALSE(BuildConstants(R"(<string name="__SKIN__" value="Blue"/>)"));
    EXPECT_EQ(Error(), "[UIBuilder] Default value for __SKIN__ macro is not a valid skin (Blue)");
}

TEST_F(BuilderConstants, TheStoredSkinIsFoundByNameOrSubSkin)
{
    Write("gui_xml/skins/Dark.xml", R"(<skins><skin display-name="Night"><subskin filename="Darker"/></skin></skins>)");
    Write("gui_xml/skins/Darker.xml", R"(<skins><skin/></skins>)");
    const std::string document = Write("gui.xml", R"(<gui><components x="0" y="0" w="PW" h="PH"/></gui>)");
    // The skin the main view stored, as the next build of a view of the slot finds it.
    const auto buildWithStored = [&](const std::string& inStored, int32_t inSlot) {
        // The builder goes first because it points into the view replaced on the next line.
        mBuilder.reset();
        mView = std::make_unique<DeclarativeUI::SmartComponent>("View Component");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), inSlot);
        // The value has to be stored between constructing the builder and BuildUI, which reads it.
        mBuilder->SetSlotGuiValue("__SKIN__", inStored, 0);
        return mBuilder->BuildUI(document, "");
    };
    ASSERT_TRUE(buildWithStored("Darker", 0)) << mBuilder->GetLastError();
    // Darker is a subskin, so the stored name resolves to the skin that contains it.
    EXPECT_EQ(String("__SKIN__"), "Dark");
    // In slot 0 an unknown stored name fails the build, with the same text as a wrong default in
    // the document.
    EXPECT_FALSE(buildWithStored("Blue", 0));
    EXPECT_EQ(Error(), "[UIBuilder] Default value for __SKIN__ macro is not a valid skin (Blue)");
    // Another slot's view takes the one skin there is, or none of several.
    ASSERT_TRUE(buildWithStored("Blue", 2)) << mBuilder->GetLastError();
    EXPECT_EQ(String("__SKIN__"), "Dark");
    // A second skin takes away the single obvious choice. The same stored name now leaves __SKIN__
    // defined but empty, and the build still succeeds.
    Write("gui_xml/skins/Light.xml", R"(<skins><skin/></skins>)");
    ASSERT_TRUE(buildWithStored("Blue", 2)) << mBuilder->GetLastError();
    EXPECT_EQ(String("__SKIN__"), "");
}

} // namespace
