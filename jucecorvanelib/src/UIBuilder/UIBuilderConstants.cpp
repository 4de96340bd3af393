// The constants of a build (built-ins, the constants node with its parameter-bound values, the
// skin and size macros), the predefined styles node and the resolutions.
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "jucecorvanelib/src/PresetManager/InstrumentVariations.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using VodizivUdo::ArithmeticExpression;

// Name kept for ParamBlockSelector; BuildStringConstant refuses string constants that would clash
// with it.
constexpr const char* kBlockIndex = "BLOCK_IDX";

// Fetches an attribute that has to be there. The file and line passed on are those of this helper,
// so in an error it is the attribute name that leads to the faulty element.
const rapidxml::xml_attribute<char>* Required(const Node& inElement, const char* inName)
{
    const auto* attribute = inElement.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, {});
    return attribute;
}

// Works on the double constants only: string macros in the text are not resolved here, and a
// constant has to be defined before an expression names it.
double Evaluate(const SShared& inShared, std::string_view inText)
{
    return ArithmeticExpression::Evaluate(inText, inShared.mDoubleConstants);
}

// The percentage of a resolution or image-set name ("90%" gives 90); none when it is no number.
std::optional<double> Percentage(const std::string& inName)
{
    // One character cannot hold both a digit and the sign, so it is turned away before the cut.
    if (inName.size() < 2)
        return std::nullopt;
    // The last character is dropped without a look at what it is, so a name is expected to end in
    // its sign.
    const std::string number = inName.substr(0, inName.size() - 1);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // Both tests are needed: the first catches a text with no number at all, the second one with
    // something left over, such as "9a%".
    if (end == number.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}
} // namespace

// Sets the built-ins on request, then reads the constants node, which may be null. The returned
// flag turns false only for an unknown kind of constant; other errors are thrown. The second value
// is the time of this call in microseconds.
std::pair<bool, int64_t> UIBuilder::BuildConstantsAndMacrosNode(const Node* inNode, bool inWithBuiltIns)
{
    const auto start = std::chrono::steady_clock::now();
    if (inWithBuiltIns)
    {
        // Gives the layout names a value before any component exists, so that an expression may
        // already mention them.
        for (const char* name : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
            mShared.mDoubleConstants[name] = 0.0;
        // The main view's counts of the browsed instruments and of their variations.
        IPresetManager* presetManager = GetPresetManager();
        if (mShared.mSlotIndex == 0 && presetManager != nullptr && presetManager->HasPresetBrowserController())
        {
            const std::vector<std::string> ids = presetManager->GetPresetBrowserController().GetInstrumentIds();
            // One more than the number of ids: 12 instruments give 13. As emplace keeps an
            // existing entry, a value set earlier wins; the same holds for the other constants
            // added this way below.
            mShared.mDoubleConstants.emplace("INSTRUMENTS_NB", double(ids.size() + 1));
            mShared.mDoubleConstants.emplace("VARIATIONS_NB", double(GetVariationsCount(ids)));
        }
        mShared.mDoubleConstants.emplace("__HOSTED__", mShared.mHosted ? 1.0 : 0.0);
        mShared.mDoubleConstants.emplace("SOUND_DESIGN_MODE", IsSoundDesignMode() ? 1.0 : 0.0);
        XMLUtils::SetStringConstant(mShared, "PRODUCT_NAME", GetProductName(), true);
    }
    bool ok = true;
    if (inNode != nullptr)
        ForEachChildNode(*inNode, mShared, {}, [&](Node& inElement) { BuildConstant(inElement, ok); }, 0);
    const int64_t elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    // Added up over all calls, so the total also covers the constants nodes of component files.
    mConstantsTime += elapsed;
    return {ok, elapsed};
}

// Handles one child of the constants node by its kind. Constants are entered in document order, so
// a value can build on those above it.
void UIBuilder::BuildConstant(const Node& inElement, bool& ioOk)
{
    const std::string_view kind(inElement.name(), inElement.name_size());
    // Must come first, since a file reference carries no name and would fail the check below.
    if (kind == "xmlfile")
    {
        ReadXMLFileNode(inElement);
        return;
    }
    const std::string name(XMLUtils::AttributeText(Required(inElement, "name")));
    // The cast keeps isdigit defined for characters outside ASCII, which can be negative as plain
    // char. An empty name fails here too, before its first character is read.
    if (name.empty() || name[0] == '-' || std::isdigit(static_cast<unsigned char>(name[0])))
        throw CException("Constants can't begin with a '-' or a number: " + name, __FILE__, __LINE__);
    const auto* ignore = inElement.first_attribute("ignore-if-exists");
    // For __SKIN__ an existing value is kept whatever the attribute says; for other names only the
    // text "1" asks for that.
    const bool ignoreIfExists = name == "__SKIN__" || XMLUtils::AttributeText(ignore) == "1";
    const bool hasParam = inElement.first_attribute("param") != nullptr;
    if (kind == "double")
    {
        // With a param attribute the value comes from the child nodes, so no value attribute is
        // required in that case.
        if (hasParam)
            BuildParamConstant(inElement, name, ignoreIfExists, true);
        else
            XMLUtils::SetDoubleConstant(mShared, name,
                                        Evaluate(mShared, XMLUtils::AttributeText(Required(inElement, "value"))),
                                        ignoreIfExists);
    }
    else if (kind == "color")
    {
        // Colours are stored as 32-bit ARGB numbers, after the text has been looked up with the
        // shared constants at hand.
        const std::string text(XMLUtils::AttributeText(Required(inElement, "value")));
        XMLUtils::SetColourConstant(mShared, name, uint32_t(AColour::GetColourFromString(mShared, text).getARGB()),
                                    ignoreIfExists);
    }
    else if (kind == "string")
        BuildStringConstant(inElement, name, ignoreIfExists);
    else
    {
        // An unknown kind is logged and reported through the flag, and the walk goes on with the
        // next constant.
        CLOG_ERROR("gui", "[XML] Constants Node not existing ", kind, " title = ", name);
        ioOk = false;
    }
}

// Filters out the reserved name and treats the __SKIN__ and __SIZE__ macros apart. What remains is
// an ordinary text, either given directly or chosen by a parameter.
void UIBuilder::BuildStringConstant(const Node& inElement, const std::string& inName, bool inIgnoreIfExists)
{
    // In macro mode only the exact name is refused. Otherwise overlaps in both directions count as
    // well: "IDX" is part of BLOCK_IDX and "MY_BLOCK_IDX" contains it, so both throw.
    if (mShared.mMacroMode ? inName == kBlockIndex
                           : std::string_view(kBlockIndex).find(inName) != std::string_view::npos ||
                                 inName.find(kBlockIndex) != std::string::npos)
        throw CException(mShared.mMacroMode
                             ? std::string("Constant ") + kBlockIndex + " is reserved by ParamBlockSelector."
                             : "Constant " + inName + " conflicts with macro " + kBlockIndex +
                                   " reserved by ParamBlockSelector.",
                         __FILE__, __LINE__);
    if (inName == "__SKIN__")
    {
        if (mSkins.empty())
        {
            CLOG_NOTICE("gui", "[UIBuilder] Found __SKIN__ macro definition but no skins are available. Let's ignore it.");
            return;
        }
        // The node supplies a default only: once a skin is current, whether chosen before the
        // build or by an earlier node, this value is ignored.
        if (!mCurrentSkin.empty())
            return;
        mCurrentSkin = mShared.ResolveText(XMLUtils::AttributeText(Required(inElement, "value")));
        XMLUtils::SetStringConstant(mShared, "__SKIN__", mCurrentSkin, true);
        // Compared with the names in mSkins letter for letter, so the default must match one of
        // them exactly.
        if (std::none_of(mSkins.begin(), mSkins.end(), [&](const Skin& inSkin) { return inSkin.mName == mCurrentSkin; }))
            throw CException("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (" + mCurrentSkin + ")",
                             __FILE__, __LINE__);
        // Only the main view stores the default, and only when no value is stored yet, so an
        // earlier choice of skin survives.
        if (mShared.mSlotIndex == 0 && !GetSlotGuiValue("__SKIN__", 0))
            SetSlotGuiValue("__SKIN__", mCurrentSkin, 0);
        return;
    }
    // The text comes from the size parameter's current value and is kept in mSizeText. A node that
    // finds no controller leaves it empty, so a later __SIZE__ node tries again.
    if (inName == "__SIZE__")
    {
        if (!mSizeText.empty())
            return;
        const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(&inElement, inName, mShared, "param", 5);
        // A parameter attribute may yield a list of ids or a single one; the first of the list is
        // used when there is one. BuildParamConstant makes the same choice.
        mSizeParamId = params.mParamIds.empty() ? params.mParamId : int32_t(params.mParamIds.front());
        // Created once and then shared: the resolution methods read and set the size through this
        // same controller.
        if (!mSizeController)
            mSizeController = CreateParameterController(uint32_t(mSizeParamId), nullptr, nullptr);
        if (mSizeController)
            mSizeText = mSizeController->GetValueText();
        return;
    }
    // The constants are applied now and not on use, so the text can refer only to what is already
    // defined.
    if (inElement.first_attribute("param") != nullptr)
        BuildParamConstant(inElement, inName, inIgnoreIfExists, false);
    else
        XMLUtils::SetStringConstant(mShared, inName,
                                    mShared.ApplyConstants(XMLUtils::AttributeText(Required(inElement, "value"))),
                                    inIgnoreIfExists);
}

// Chooses one of the child nodes by the parameter's current discrete step and stores its val. The
// choice is made once, while the constants are built; nothing here follows later changes of the
// parameter.
void UIBuilder::BuildParamConstant(const Node& inElement, const std::string& inName, bool inIgnoreIfExists,
                                   bool inDouble)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(&inElement, inName, mShared, "param", 5);
    const uint32_t id = params.mParamIds.empty() ? uint32_t(params.mParamId) : params.mParamIds.front();
    const auto controller = CreateParameterController(id, nullptr, nullptr);
    const int32_t n = controller ? controller->GetDiscreteValueCount() : 0;
    // Cuts the range 0 to 1 into n equal parts. With n = 4 a value of 0.5 gives 2, and 1.0 gives
    // 4, which the clamp brings back to 3. A step i stored as i / (n - 1) also comes back as i.
    const int32_t k = n <= 0 ? 0 : std::clamp(int32_t(controller->GetValue() * float(n)), 0, n - 1);
    double number = 0.0;
    std::string text;
    int32_t count = 0;
    for (const Node* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // Each child element needs a val, even those that are not chosen, but only the chosen one
        // is evaluated.
        const std::string_view value = XMLUtils::AttributeText(Required(*child, "val"));
        if (count++ == k)
        {
            if (inDouble)
                number = Evaluate(mShared, value);
            else
                text = value;
        }
    }
    // One child per step is demanded, so that k cannot point past the list or at the wrong entry.
    // Without a controller n is 0, and any child element ends here.
    if (count != n)
        throw CException("Number of values node of constant " + inName +
                             " doesn't match with nb of discrete values of param " +
                             (controller ? controller->GetName() : std::string()) + " : " + std::to_string(count) +
                             " vs " + std::to_string(n) + " ",
                         __FILE__, __LINE__);
    // Stored only after the count has been checked, so a mismatch leaves the constant untouched.
    if (inDouble)
        XMLUtils::SetDoubleConstant(mShared, inName, number, inIgnoreIfExists);
    else
        XMLUtils::SetStringConstant(mShared, inName, mShared.ResolveText(text), inIgnoreIfExists);
}

// ---- predefined styles ---------------------------------------------------------------------------

void UIBuilder::BuildPredefinedStylesNode(const Node& inNode)
{
    // Enters the styles of a node and calls itself for the bodies of array, for and if, so these
    // can be nested freely. An unknown element throws, in contrast to an unknown constant.
    const XMLUtils::ExpansionScope expansion(mShared);
    for (Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view name(child->name(), child->name_size());
        if (name == "predef-xml-file")
            ReadPredefinedStylesFile(*child);
        else if (name == "predefined-style")
            AddPredefinedStyle(*child);
        else if (name == "array")
        {
            // Each copy is a styles node of its own, its attribute texts resolved for the copy.
            for (const XMLUtils::AliasMapEntry& entry : XMLUtils::ReplaceNodeGetListOfAliasMap(*child, mShared))
            {
                XMLUtils::CountExpansion(*child, mShared, 1);
                // A private copy for each entry: the aliases of one copy reach neither the next
                // one nor the shared constants.
                Corvane::StringConstants constants = mShared.mStringConstants;
                XMLUtils::ReplaceConstants(entry.aliases, constants, mShared.mMacroMode);
                const Node* styles = entry.node->first_node("predefined-styles");
                xml_tools::CheckRequiredNode(styles, __FILE__, __LINE__, "predefined-styles", "array");
                auto document = std::make_unique<xml_tools::Document>();
                // Held in a std::function so that the lambda can call itself. It copies elements
                // and attributes only; text and comments are left behind.
                const std::function<void(Node*, const Node&)> copy = [&](Node* inParent, const Node& inSource) {
                    Node* node = xml_tools::AddElement(*document, {inSource.name(), inSource.name_size()}, inParent);
                    for (const auto* a = inSource.first_attribute(); a != nullptr; a = a->next_attribute())
                    {
                        const std::string_view value(a->value(), a->value_size());
                        xml_tools::AddAttribute(*document, node, {a->name(), a->name_size()},
                                                mShared.mMacroMode ? ResolveStringMacros(value, constants)
                                                                   : ApplyStringConstants(value, constants));
                    }
                    for (const Node* c = inSource.first_node(); c != nullptr; c = c->next_sibling())
                        if (c->type() == rapidxml::node_element)
                            copy(node, *c);
                };
                copy(document.get(), *styles);
                // The node is fetched before the move because the local pointer is null
                // afterwards. Moving the pointer does not move the document, so the node stays
                // valid.
                const Node* generated = document->first_node();
                // Styles are kept as pointers to nodes, so the generated document has to outlive
                // this call.
                mAuxiliaryDocuments.push_back(std::move(document));
                BuildPredefinedStylesNode(*generated);
            }
        }
        else if (name == "for")
        {
            std::vector<XMLUtils::ForLoopVariable> variables = XMLUtils::ParseForNode(*child, mShared);
            for (;;)
            {
                bool stepped = true;
                // The step is the left operand so that it runs for each variable, even after
                // another has run out. The loop ends as soon as one of them cannot step: variables
                // with 3 and 5 values give 3 passes.
                for (XMLUtils::ForLoopVariable& variable : variables)
                    stepped = XMLUtils::StepForLoopVariable(variable, mShared, true) && stepped;
                if (!stepped)
                    break;
                XMLUtils::CountExpansion(*child, mShared, 1);
                // Styles are entered by name when they are defined, so each pass defines its own.
                BuildPredefinedStylesNode(*child);
            }
            // Runs after a loop with no pass as well, so each variable that was set up is also
            // ended.
            for (const XMLUtils::ForLoopVariable& variable : variables)
                XMLUtils::EndForLoopVariable(variable, mShared);
        }
        else if (name == "if")
        {
            const auto* constant = child->first_attribute("constant");
            XMLUtils::CheckRequiredAttribute(constant, __FILE__, __LINE__, "constant", "if");
            const int32_t k = ArithmeticExpression::EvaluateInt(mShared.ResolveText(XMLUtils::AttributeText(constant)),
                                                                mShared.mDoubleConstants);
            // Only the presence of the attribute counts, not its value. With it, 0 skips the body
            // and any positive number builds it, so 5 is accepted; without it, 5 throws.
            const bool signRule = child->first_attribute("positive_or_negative") != nullptr;
            if (signRule ? k < 0 : (k != 0 && k != 1))
                throw CException("<if>: constant must evaluate to 0 or 1.", __FILE__, __LINE__);
            if (k >= 1)
                BuildPredefinedStylesNode(*child);
        }
        else
            throw CException("predefined-styles    - Node not existing    " + std::string(name), __FILE__, __LINE__);
    }
}

// ---- resolutions ---------------------------------------------------------------------------------

void UIBuilder::BuildResolutionsNode(const Node& inNode)
{
    // Rebuilds the list of sizes and checks it against the size parameter. The order matters
    // afterwards: SetResolution turns a position in this list into a parameter value, and the last
    // entry is the reference for scaling.
    mResolutions.clear();
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::string_view(child->name(), child->name_size()) == "xmlfile")
        {
            // The list is taken from the other file, and elements after this reference are not
            // read.
            ReadXMLFileNode(*child);
            break;
        }
        Resolution resolution;
        resolution.mName = XMLUtils::AttributeText(Required(*child, "name"));
        // Without a path the name doubles as the image path, so "90%" then serves for both the
        // view and its images.
        resolution.mImagePath = XMLUtils::GetStringAttribute("path", child, nullptr, resolution.mName);
        resolution.mWidth = XMLUtils::ConvertNumber<int32_t>(Evaluate(mShared, XMLUtils::AttributeText(Required(*child, "w"))));
        resolution.mHeight = XMLUtils::ConvertNumber<int32_t>(Evaluate(mShared, XMLUtils::AttributeText(Required(*child, "h"))));
        mResolutions.push_back(std::move(resolution));
    }
    // An id of -1 means that no size parameter was given, and the list then stands on its own.
    if (mSizeParamId == -1)
        return;
    // The controller is normally there from the __SIZE__ macro; it is created here only if that
    // did not succeed.
    if (!mSizeController)
        mSizeController = CreateParameterController(uint32_t(mSizeParamId), nullptr, nullptr);
    const std::vector<std::string> names =
        mSizeController ? mSizeController->GetValueNames() : std::vector<std::string>{};
    const std::string prefix = "The resolutions node doesn't match the size parameter: ";
    if (names.size() != mResolutions.size())
        throw CException(prefix + "The number of resolutions is not the same.", __FILE__, __LINE__);
    // Names must agree position by position. The same names in another order would make a step of
    // the parameter select the wrong size.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] != mResolutions[i].mName)
            throw CException(prefix + "Got \"" + names[i] + "\" in param, \"" + mResolutions[i].mName +
                                 "\" in resolution node.",
                             __FILE__, __LINE__);
}

// Makes a resolution current and carries it to the size parameter, the images, the view and the
// listeners. An unknown name does none of this and only gives the view the size of the last
// resolution.
void UIBuilder::SetResolution(const std::string& inName)
{
    // Setting the parameter or calling a listener can lead back here; the flag makes such an inner
    // call return at once.
    if (mSettingResolution)
        return;
    mSettingResolution = true;
    // Set before anything else, because SelectImageResolution and UpdateRootCompSize look the
    // resolution up by this name.
    mCurrentResolution = inName;
    const auto found = std::find_if(mResolutions.begin(), mResolutions.end(),
                                    [&](const Resolution& inResolution) { return inResolution.mName == inName; });
    if (found == mResolutions.end())
    {
        // An empty name is taken as no choice and is not logged.
        if (!inName.empty())
            CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [SetResolution] Resolution ", inName,
                       " not found in UIBuilder");
        if (!mResolutions.empty())
            mViewComponent->setSize(mResolutions.back().mWidth, mResolutions.back().mHeight);
    }
    else
    {
        if (mShared.mSlotIndex == 0 && mSizeParamId != -1 && mSizeController)
        {
            const int32_t n = mSizeController->GetDiscreteValueCount();
            // Spreads the positions evenly over 0 to 1: the third of five gives 2 / 4 = 0.5. A
            // single step would divide by zero and gets 0.
            const float value = n > 1 ? float(found - mResolutions.begin()) / float(n - 1) : 0.0f;
            // An equal value is not written again, so the parameter sees no change when the
            // resolution came from it.
            if (value != mSizeController->GetValue())
                mSizeController->SetValue(true, value);
        }
        // The images are chosen before the view is resized, and the listeners come last, when both
        // are in place.
        SelectImageResolution();
        UpdateRootCompSize();
        for (const auto& listener : mResolutionListeners)
            listener();
    }
    mSettingResolution = false;
}

// Applies the current resolution to the view. The name does double duty: it finds the entry and
// also supplies the zoom, so it has to be a percentage.
void UIBuilder::UpdateRootCompSize()
{
    const auto found = std::find_if(mResolutions.begin(), mResolutions.end(), [&](const Resolution& inResolution) {
        return inResolution.mName == mCurrentResolution;
    });
    if (found == mResolutions.end())
        return;
    const std::optional<double> percentage = Percentage(found->mName);
    if (!percentage)
    {
        CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [UpdateRootCompSize] Resolution ", found->mName,
                   " Invalid name, should be of type 90% ");
        return;
    }
    // Slot views stop here: they change neither the scale factor nor the size of their component.
    if (mShared.mSlotIndex != 0)
        return;
    // The scale factor is relative to the last resolution, unlike the zoom below: "90%" in a list
    // that ends with "150%" gives 0.6 here, but a zoom of 0.9. An unusable reference gives 1.
    const std::optional<double> reference = Percentage(mResolutions.back().mName);
    mScaleFactor = reference && *reference != 0.0 ? float(*percentage / *reference) : 1.0f;
    // The components are laid out once, at 100 %: the view draws them at the resolution's zoom.
    if (auto* view = dynamic_cast<ViewComp*>(mViewComponent))
        view->SetViewSize(found->mWidth, found->mHeight, float(*percentage / 100.0));
    else
        mViewComponent->SetSize(found->mWidth, found->mHeight);
}

// Uses the scale of the display that holds the view's top left corner, or 1 when there is none.
std::string UIBuilder::SelectImageResolution()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(
        mViewComponent->localPointToGlobal(juce::Point<int>()));
    return SelectImageResolution(display != nullptr ? display->scale : 1.0);
}

// Finds an image set with enough pixels for the current resolution on a display of the given
// scale, and returns its path.
std::string UIBuilder::SelectImageResolution(double inDisplayScale)
{
    const auto current = std::find_if(mResolutions.begin(), mResolutions.end(), [&](const Resolution& inResolution) {
        return inResolution.mName == mCurrentResolution;
    });
    // Without a current resolution the result is empty and the image manager is left as it was.
    if (current == mResolutions.end())
        return {};
    const double p = Percentage(current->mName).value_or(100.0);
    const double d = inDisplayScale > 0.0 ? inDisplayScale : 1.0;
    const auto chosen = std::find_if(mResolutions.begin(), mResolutions.end(), [&](const Resolution& inResolution) {
        // At "100%" on a display of scale 2, an image set "100%" covers only 50 and is passed
        // over, while "200%" covers 100 and is taken. The first match wins, so the list should run
        // from small to large.
        return p <= Percentage(inResolution.mImagePath).value_or(0.0) / d;
    });
    // When no set is large enough the last one is used. The list cannot be empty here, as the
    // current resolution was found in it.
    const std::string path = chosen != mResolutions.end() ? chosen->mImagePath : mResolutions.back().mImagePath;
    // The path is returned in either case; the image manager hears of it only while switching is
    // on.
    if (mImageResolutionSwitching)
        if (CorvaneImageManager* images = CorvaneImageManager::GetInstance())
            images->SetSizeConstant(path);
    return path;
}

// Prefers the size the parameter already holds and looks for another only if that one does not fit
// the area.
void UIBuilder::SelectResolutionForArea(int inWidth, int inHeight, double inDisplayScale)
{
    if (mResolutions.empty())
        return;
    if (mSizeParamId != -1 && mSizeController)
    {
        const int32_t n = mSizeController->GetDiscreteValueCount();
        // Reverses the sum in SetResolution: with five steps a value of 0.5 gives position 2.
        // Rounding absorbs small float errors that a plain cast would turn into the step below.
        const int32_t index = n > 1 ? int32_t(std::lround(mSizeController->GetValue() * float(n - 1))) : 0;
        if (index >= 0 && size_t(index) < mResolutions.size() && mResolutions[size_t(index)].mWidth < inWidth &&
            mResolutions[size_t(index)].mHeight < inHeight)
        {
            SetResolution(mResolutions[size_t(index)].mName);
            return;
        }
    }
    // The last entry that fits is taken, so with sizes in rising order it is the largest. If none
    // fits, the first one stays, even though it is too big.
    const Resolution* candidate = &mResolutions.front();
    for (const Resolution& resolution : mResolutions)
        if (float(resolution.mWidth) < float(inWidth) * float(inDisplayScale) && resolution.mHeight < inHeight)
            candidate = &resolution;
    SetResolution(candidate->mName);
}

// The user area leaves out parts the system keeps, such as a task bar. If no display is found for
// the view, the resolution stays as it is.
void UIBuilder::FitResolutionToScreen()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(
        mViewComponent->localPointToGlobal(juce::Point<int>()));
    if (display != nullptr)
        SelectResolutionForArea(display->userArea.getWidth(), display->userArea.getHeight(), display->scale);
}

bool UIBuilder::SelectNextResolution()
{
    const auto found = std::find_if(mResolutions.begin(), mResolutions.end(), [&](const Resolution& inResolution) {
        return inResolution.mName == mCurrentResolution;
    });
    const size_t i = size_t(found - mResolutions.begin());
    // The test for an empty list comes first because size() - 1 would wrap to a huge number. An
    // unknown current name gives i equal to the size, so the answer is false there too.
    if (mResolutions.empty() || i >= mResolutions.size() - 1)
        return false;
    SetResolution(mResolutions[i + 1].mName);
    return true;
}

bool UIBuilder::SelectPreviousResolution()
{
    const auto found = std::find_if(mResolutions.begin(), mResolutions.end(), [&](const Resolution& inResolution) {
        return inResolution.mName == mCurrentResolution;
    });
    const size_t i = size_t(found - mResolutions.begin());
    // False at the first entry and for an empty list. An unknown current name gives i equal to the
    // size, so the step back lands on the last resolution.
    if (i < 1)
        return false;
    SetResolution(mResolutions[i - 1].mName);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
