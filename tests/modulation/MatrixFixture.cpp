/*
 * Keeps a table of parameters by id and hands out controllers that read and write it. A controller
 * stores only an id and looks its entry up on each call, so controllers of one id show one value
 * and re-binding is just a change of id. A write is journalled first, then stored, and with
 * notification it goes through Set, which tells the listeners bound to that id. The builder turns
 * "modknob" elements into the test widget, and BuildMatrix makes a new view and builder over the
 * same table, whose values and journal carry over.
 */
#include "tests/modulation/MatrixFixture.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cstdio>

namespace Corvane::Test
{

using namespace JuceCorvaneLib;
using namespace JuceCorvaneLib::DeclarativeUI;

class MatrixController : public IParameterController
{
public:
    MatrixController(MatrixParams& ioParams, uint32_t inId, IViewControlled* inListener)
        : mParams(ioParams), mId(inId), mListener(inListener)
    {
        // The set holds plain pointers, so each controller stays in it exactly as long as it
        // lives, and the MatrixParams must outlive its controllers.
        mParams.mControllers.insert(this);
    }
    ~MatrixController() override { mParams.mControllers.erase(this); }
    // The set is keyed by address, so a new id needs no new registration. Nobody is told; the next
    // read simply finds the other entry.
    void Reassign(uint32_t inId) { mId = inId; }
    IViewControlled* Listener() const { return mListener; }

    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return Param().mValue; }
    bool IsDiscrete() const override { return Param().mItems > 0; }
    int32_t GetDiscreteValueCount() const override { return Param().mItems; }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return Param().mName; }
    std::string GetDisplayName() const override { return Param().mName; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return Param().mName; }
    // The reference leads into the table entry, which std::map keeps in place while other entries
    // are added.
    const std::vector<std::string>& GetValueNames() const override { return Param().mNames; }
    uint32_t GetDataSize() const override { return 0; }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock&, bool) override {}
    void SetValue(bool inNotify, float inValue) override
    {
        char text[16];
        // Three significant digits: 1.0 is written as "1" and 8 / 16777215 as "4.77e-07". Expected
        // journal texts must use this form.
        std::snprintf(text, sizeof text, "%.3g", double(inValue));
        // Journalled before anybody is told, so a write that a listener makes in answer comes
        // after this one.
        mParams.mJournal.push_back(Param().mName + " " + text);
        // Set must stay the last step, since a listener may destroy this controller while it is
        // told. Without notification, other controllers of the id see the value only when they
        // next read it.
        if (inNotify)
            mParams.Set(mId, inValue);
        else
            mParams.mParams[mId].mValue = inValue;
    }
    float ToPlain(float inNormalised) const override
    {
        // With a plain maximum of 16777215, the normalised value 4.77e-07 is plain 8, bit 3 of the
        // field. A maximum of 0 passes the value through, which also keeps ToNormalised from
        // dividing by zero.
        return Param().mPlainMax > 0.0f ? inNormalised * Param().mPlainMax : inNormalised;
    }
    float ToNormalised(float inPlain) const override
    {
        return Param().mPlainMax > 0.0f ? inPlain / Param().mPlainMax : inPlain;
    }
    void BeginGesture() override { mParams.mJournal.push_back("begin " + Param().mName); }
    void EndGesture() override { mParams.mJournal.push_back("end " + Param().mName); }

private:
    const MatrixParam& Param() const
    {
        // An id outside the table reads as an unnamed continuous parameter of value 0. It is
        // static because GetDescription and GetValueNames return references into it.
        static const MatrixParam kNone;
        const auto found = mParams.mParams.find(mId);
        return found == mParams.mParams.end() ? kNone : found->second;
    }
    MatrixParams& mParams;
    uint32_t mId;
    IViewControlled* mListener;
};

MatrixParams::MatrixParams()
{
    mParams[0] = {"ModSrc", 4, 0.0f, {"None", "LFO 1", "LFO 2", "Env 1"}};
    mParams[1] = {"ModDest", 3, 0.0f, {"None", "Cutoff", "Pitch"}};
    mParams[10] = {"Cutoff", 0, 0.3f, {}};
    mParams[11] = {"Pitch", 0, 0.6f, {}};
    // A cell is destination * 3 + source, with "None" counted in neither: LFO 2 (source 1) on
    // Pitch (destination 1) is cell 4, so its amount is 104.
    for (uint32_t cell = 0; cell < 6; ++cell)
    {
        const std::string index = std::to_string(cell);
        mParams[100 + cell] = {"Amount" + index, 0, 0.5f, {}};
        mParams[200 + cell] = {"Active" + index, 0, 1.0f, {}};
        mParams[400 + cell] = {"Side" + index, 4, 0.0f, {"None", "LFO 1", "LFO 2", "Env 1"}};
        mParams[500 + cell] = {"SideAmount" + index, 0, 0.0f, {}};
    }
    mParams[300] = {"Assigned0", 0, 0.0f, {}};
    mParams[301] = {"Assigned1", 0, 0.0f, {}};
}

std::unique_ptr<IParameterController> MatrixParams::CreateParameterController(uint32_t inParamId, SmartComponent*,
                                                                              IViewControlled* inListener)
{
    return std::make_unique<MatrixController>(*this, inParamId, inListener);
}

void MatrixParams::ReassignParameter(IParameterController& ioController, uint32_t inParamId)
{
    // The cast is unchecked: only controllers made by CreateParameterController may be passed in.
    static_cast<MatrixController&>(ioController).Reassign(inParamId);
}

void MatrixParams::Set(uint32_t inId, float inValue)
{
    // Stored before the listeners are told, because they read the new value back through their
    // controllers.
    mParams[inId].mValue = inValue;
    // A listener may re-bind or destroy controllers while it is told.
    std::vector<IViewControlled*> listeners;
    // The set is ordered by address, so tests can't count on the order in which listeners of one
    // id are told.
    for (MatrixController* controller : mControllers)
        if (controller->GetParamId() == inId && controller->Listener() != nullptr)
            listeners.push_back(controller->Listener());
    for (IViewControlled* listener : listeners)
        listener->ParameterValueChanged(int32_t(inId));
}

int32_t MatrixParams::IdOf(const std::string& inName) const
{
    // Goes through the ids in ascending order, so the lowest id wins if a name occurs twice.
    for (const auto& [id, param] : mParams)
        if (param.mName == inName)
            return int32_t(id);
    return -1;
}

MatrixBuilder::MatrixBuilder(SmartComponent* inView, MatrixParams& ioParams) : TestBuilder(inView, 0), mMatrix(ioParams)
{
    mCustomComponents = [this](const rapidxml::xml_node<char>& inNode, const std::string& inTitle) -> SmartComponent* {
        if (std::string_view(inNode.name(), inNode.name_size()) != "modknob")
            return nullptr;
        const auto* param = inNode.first_attribute("param");
        const auto* neutral = inNode.first_attribute("neutral");
        // An unknown name gives -1, which becomes the id 4294967295 and matches no entry. Without
        // "neutral" the knob takes 0.5, the value the amount cells start with.
        return new ModKnob(inTitle, this, uint32_t(mMatrix.IdOf(std::string(XMLUtils::AttributeText(param)))),
                           neutral != nullptr ? std::stof(std::string(XMLUtils::AttributeText(neutral))) : 0.5f);
    };
}

ModKnob::ModKnob(const std::string& inName, IParameterControllerGenerator* inGenerator, uint32_t inParamId,
                 float inNeutral)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId, inParamId, kNoParam, kNoParam}, this),
      mNeutral(inNeutral)
{
}

void ModKnob::ParameterValueChanged(int32_t inParamId)
{
    // The first two positions start on the same id, so the loop stops at the first match;
    // otherwise one change would be signalled twice.
    if (mParameterValueChangedWithParamIdSignal != nullptr && inParamId != -1)
        for (const ParamControllerEntry& entry : GetEntries())
            if (entry.mController != nullptr && int32_t(entry.mParamId) == inParamId)
            {
                (*mParameterValueChangedWithParamIdSignal)(inParamId, entry.mController->GetValue());
                return;
            }
}

bool MatrixTest::BuildMatrix(const std::string& inComponents, const std::string& inActions, const std::string& inStyles)
{
    // The builder works on a plain pointer to the view, so it goes before the view is replaced.
    mBuilder.reset();
    mView = std::make_unique<SmartComponent>("View Component");
    mView->setSize(400, 300);
    mBuilder = std::make_unique<MatrixBuilder>(mView.get(), mMatrix);
    return mBuilder->BuildUI(Write("gui.xml", "<gui><predefined-styles>" + inStyles + "</predefined-styles><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" + inComponents +
                                                  "</components><actions>" + inActions + "</actions></gui>"),
                             "");
}

ModulationManager& MatrixTest::M()
{
    // The manager element of a test must have the title "M"; an action of another type throws
    // std::bad_cast.
    return dynamic_cast<ModulationManager&>(*mBuilder->GetAction("M"));
}

} // namespace Corvane::Test
