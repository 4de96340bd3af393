// Component templates instantiated from small documents as the view builder walks them: the
// constants each instance defines, inheritance, nesting, and the exact texts of the errors.
#include "jucecorvanelib/src/DeclarativeUI/ComponentTemplate.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "tests/declarativeui/XMLTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::ErrorOf;
using Corvane::Test::XmlDocs;

namespace
{

class ComponentTemplates : public Corvane::Test::UiTest
{
protected:
    // Reads the "templates" element of the document; a "template-xml-file" child is read from the
    // texts of mFiles.
    void Parse(const std::string& inXml)
    {
        const XmlNode* root = mDocs.Parse(inXml);
        ComponentTemplate::ParseTemplate(*root, mShared, mTemplates, [&](const XmlNode& inFile) {
            const std::string name(XMLUtils::AttributeText(inFile.first_attribute("filename")));
            ComponentTemplate::ParseTemplate(*mDocs.Parse(mFiles.at(name)), mShared, mTemplates, nullptr);
        });
    }

    // Walks the element's children as the builder does: a template instance in the place of its
    // body; every other element is recorded as "name=" + its "v" attribute evaluated over the
    // double constants, or resolved when it has "s".
    void Walk(const XmlNode& inParent)
    {
        for (const XmlNode* child = inParent.first_node(); child != nullptr; child = child->next_sibling())
        {
            const std::string name(child->name(), child->name_size());
            if (name == "attribute")
                continue;
            if (name.size() > 9 && name.rfind("template:", 0) == 0)
            {
                const ComponentTemplate& instanceOf = mTemplates.at(name.substr(9));
                ComponentTemplate::Instance instance;
                ComponentTemplate::CollectInstanceAttributes(instance, *child, mShared);
                ComponentTemplate::ApplyAttributes(instance, mShared, instanceOf.mAttributes);
                const bool inside = mShared.mInsideTemplateInstance;
                mShared.mInsideTemplateInstance = true;
                Walk(*instanceOf.mBody);
                mShared.mInsideTemplateInstance = inside;
                ComponentTemplate::RemoveAttributes(instance, mShared, instanceOf.mAttributes);
                continue;
            }
            std::string value;
            if (const auto* number = child->first_attribute("v"))
                value = std::to_string(int(XMLUtils::GetDoubleConstantValue(mShared, XMLUtils::AttributeText(number))));
            if (const auto* text = child->first_attribute("s"))
                value = mShared.ResolveText(XMLUtils::AttributeText(text));
            mBuilt.push_back(name + "=" + value);
        }
    }

    std::vector<std::string> Build(const std::string& inXml)
    {
        mBuilt.clear();
        Walk(*mDocs.Parse(inXml));
        return mBuilt;
    }

    XmlDocs mDocs;
    SShared mShared;
    ComponentTemplateMap mTemplates;
    std::map<std::string, std::string> mFiles;
    std::vector<std::string> mBuilt;
};

TEST_F(ComponentTemplates, InstancesDefineTheirAttributesWhileTheBodyIsBuilt)
{
    mShared.mMacroMode = true;
    mShared.mStyleNodes["BigStyle"] = mDocs.Parse("<style W=\"7\" LABEL=\"from style\"/>");
    Parse("<templates>"
          "<template id=\"box\"><attribute type=\"double\" name=\"W\" default=\"10\"/>"
          "<attribute type=\"double\" name=\"H\" default=\"2*W\"/><attribute type=\"string\" name=\"LABEL\"/>"
          "<attribute type=\"index\" name=\"I\" default=\"2.7\"/>"
          "<knob v=\"H\"/><label s=\"${LABEL}:${I}\" v=\"I\"/></template>"
          "<template id=\"box\"><other/></template>"   // a second definition is ignored
          "<template id=\"small:box\" W=\"1\" title=\"ignored\"/>"
          "</templates>");
    EXPECT_EQ(Build("<v><template:box W=\"4\"/></v>"), (std::vector<std::string>{"knob=8", "label=:2"}));
    EXPECT_EQ(Build("<v><template:box predefined-style=\"BigStyle\" LABEL=\"mine\"/></v>"),
              (std::vector<std::string>{"knob=14", "label=mine:2"}));
    // The inheriting template keeps the base's body and changes a default.
    EXPECT_EQ(Build("<v><template:small/></v>"), (std::vector<std::string>{"knob=2", "label=:2"}));
    EXPECT_TRUE(mShared.mDoubleConstants.empty());
    EXPECT_TRUE(mShared.mStringConstants.empty());
}

TEST_F(ComponentTemplates, TemplateFilesAreReadThroughTheBuilder)
{
    mFiles["more.xml"] = "<templates><template id=\"far\"><knob v=\"1\"/></template></templates>";
    Parse("<templates><template-xml-file filename=\"more.xml\"/></templates>");
    EXPECT_EQ(Build("<v><template:far/></v>"), std::vector<std::string>{"knob=1"});
}

TEST_F(ComponentTemplates, StringAttributesUseTheBracedKeyOutsideMacroMode)
{
    Parse("<templates><template id=\"t\"><attribute type=\"string\" name=\"LABEL\" default=\"x\"/>"
          "<attribute type=\"color\" name=\"TINT\" default=\"#FF102030\"/><probe/></template></templates>");
    const ComponentTemplate& t = mTemplates.at("t");
    ComponentTemplate::Instance instance;
    ComponentTemplate::CollectInstanceAttributes(instance, *mDocs.Parse("<template:t/>"), mShared);
    ComponentTemplate::ApplyAttributes(instance, mShared, t.mAttributes);
    EXPECT_EQ(mShared.mStringConstants.at("${LABEL}"), "x");
    EXPECT_EQ(mShared.mColourConstants.at("TINT"), 0xFF102030u);
    EXPECT_EQ(mShared.ResolveText("[${LABEL}]"), "[x]");
    ComponentTemplate::RemoveAttributes(instance, mShared, t.mAttributes);
    EXPECT_TRUE(mShared.mStringConstants.empty());
    EXPECT_TRUE(mShared.mColourConstants.empty());
}

TEST_F(ComponentTemplates, NestedInstancesRestoreTheOuterValue)
{
    mShared.mMacroMode = true;
    Parse("<templates>"
          "<template id=\"inner\"><attribute type=\"double\" name=\"N\" default=\"2\"/><in v=\"N\"/></template>"
          "<template id=\"outer\"><attribute type=\"double\" name=\"N\" default=\"1\"/>"
          "<before v=\"N\"/><template:inner/><after v=\"N\"/></template>"
          "</templates>");
    EXPECT_EQ(Build("<v><template:outer/></v>"), (std::vector<std::string>{"before=1", "in=2", "after=1"}));
    EXPECT_TRUE(mShared.mDoubleConstants.empty());

    // At the top level an attribute may not take the name of an existing constant.
    mShared.mDoubleConstants["N"] = 5;
    EXPECT_EQ(ErrorOf([&] { Build("<v><template:inner/></v>"); }),
              "template:: attribute N is already defined in the map, probably declared twice in the definition node");
}

TEST_F(ComponentTemplates, Errors)
{
    struct Case
    {
        const char* mTemplates;
        const char* mInstance;
        const char* mError;
    };
    const Case cases[] = {
        {"<templates><knob/></templates>", nullptr, "templates can only have template children"},
        {"<templates><template/></templates>", nullptr, "Attribute (id) required not defined"},
        {"<templates><template id=\"t\"><attribute name=\"A\"/></template></templates>", nullptr,
         "Attribute (type) required not defined"},
        {"<templates><template id=\"t\"><attribute type=\"int\" name=\"A\"/></template></templates>", nullptr,
         "<attribute>: type int is not supported. Supported types: 'double', 'string', 'color'"},
        {"<templates><template id=\"t\"><attribute type=\"string\" name=\"predefined-style\"/></template>"
         "</templates>",
         nullptr, "Template: attribute name 'predefined-style' is not allowed."},
        {"<templates><template id=\"a:b\"/><template id=\"b\"/></templates>", nullptr,
         "template: trying to inherit from undefined template \"b\""},
        {"<templates><template id=\"b\"/><template id=\"a:b\"><knob/></template></templates>", nullptr,
         "Template: defining extra XML nodes is not supported when inheriting from a base template."},
        {"<templates><template id=\"t\"><attribute type=\"double\" name=\"D\"/></template></templates>",
         "<template:t/>", "template:: attribute D must be defined or have a default value"},
        {"<templates><template id=\"t\"><attribute type=\"double\" name=\"D\"/></template></templates>",
         "<template:t D=\"\"/>", "template:: attribute has no value"},
        {"<templates><template id=\"t\"><attribute type=\"double\" name=\"D\" default=\"1\"/>"
         "<attribute type=\"double\" name=\"D\" default=\"2\"/></template></templates>",
         "<template:t/>",
         "template:: attribute D is already defined in the map, probably declared twice in the definition node"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTemplates);
        mTemplates.clear();
        mShared.mDoubleConstants.clear();
        if (c.mInstance == nullptr)
        {
            EXPECT_EQ(ErrorOf([&] { Parse(c.mTemplates); }), c.mError);
            continue;
        }
        Parse(c.mTemplates);
        EXPECT_EQ(ErrorOf([&] { Build(std::string("<v>") + c.mInstance + "</v>"); }), c.mError);
    }
}

} // namespace
