#pragma once
// A view over a small modulation matrix for the modulation manager's tests: three sources
// ("ModSrc": None, LFO 1, LFO 2, Env 1), two destinations ("ModDest": None, Cutoff, Pitch), the
// amount block at 100 (3 x 2 cells, neutral 0.5), the activated block at 200 (on), the
// dest-assigned block at 300, the sidechain block at 400 (a selection of ModSrc's items) and the
// sidechain-amount block at 500 (0: none). Controllers of one id share its value and every write
// with notification tells every controller of that id, as the plug-in's do; re-binding moves a
// controller to another id. The element "modknob" is a destination and amount widget: its first
// parameter is "param", its amount position (1) starts on the same parameter.

#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/widgets/ModulationManagerDest.h"
#include "tests/builder/BuilderTestSupport.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::Test
{

struct MatrixParam
{
    std::string mName;
    int32_t mItems = 0;   // 0: continuous
    float mValue = 0.0f;
    std::vector<std::string> mNames;
    float mPlainMax = 0.0f;   // a plain range 0 ... mPlainMax (a bit field); 0: plain is normalised
};

class MatrixParams : public JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    MatrixParams();
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController>
    CreateParameterController(uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                              JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override;
    void ReassignParameter(JuceCorvaneLib::DeclarativeUI::IParameterController& ioController,
                           uint32_t inParamId) override;
    // Sets the value as the host would and tells every controller of the id.
    void Set(uint32_t inId, float inValue);
    float Get(uint32_t inId) const { return mParams.at(inId).mValue; }
    int32_t IdOf(const std::string& inName) const;

    std::map<uint32_t, MatrixParam> mParams;
    std::set<class MatrixController*> mControllers;
    // "<name> <value>" for each write, "begin <name>"/"end <name>" for the gestures.
    std::vector<std::string> mJournal;
};

class MatrixBuilder : public TestBuilder
{
public:
    MatrixBuilder(JuceCorvaneLib::DeclarativeUI::SmartComponent* inView, MatrixParams& ioParams);
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController>
    CreateParameterController(uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                              JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override
    {
        return mMatrix.CreateParameterController(inParamId, inComponent, inListener);
    }
    void ReassignParameter(JuceCorvaneLib::DeclarativeUI::IParameterController& ioController,
                           uint32_t inParamId) override
    {
        mMatrix.ReassignParameter(ioController, inParamId);
    }
    int32_t GetParamIdxFromName(const std::string&, const std::string& inName, bool&) override
    {
        return mMatrix.IdOf(inName);
    }

private:
    MatrixParams& mMatrix;
};

// A destination (and amount) widget: records its edit modes ("on", "off") and its index.
class ModKnob : public JuceCorvaneLib::DeclarativeUI::SmartComponent,
                public JuceCorvaneLib::DeclarativeUI::IViewControlled,
                public JuceCorvaneLib::ModulationManagerDest
{
public:
    ModKnob(const std::string& inName, JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
            uint32_t inParamId, float inNeutral);
    void ParameterValueChanged(int32_t inParamId) override;
    int32_t GetAmountParamIndex() override { return 1; }
    int32_t GetActivatedParamIndex() override { return 2; }
    int32_t GetDestAssignedParamIndex() override { return 3; }
    void SetDestIndex(size_t inIndex) override { mDestIndex = int64_t(inIndex); }
    float GetNeutralAmount() override { return mNeutral; }
    void SetModulationEditMode(bool inOn) override { mModes.push_back(inOn ? "on" : "off"); }
    uint32_t BoundAt(size_t inPosition) const { return GetEntries()[inPosition].mParamId; }

    int64_t mDestIndex = -1;
    float mNeutral;
    std::vector<std::string> mModes;
};

class MatrixTest : public BuilderTest
{
protected:
    // The view's controllers go before the parameters they are registered with.
    ~MatrixTest() override
    {
        mBuilder.reset();
        mView.reset();
    }
    // The predefined styles, the components, then the actions, of a view of 400 x 300.
    bool BuildMatrix(const std::string& inComponents, const std::string& inActions, const std::string& inStyles = {});
    JuceCorvaneLib::ModulationManager& M();
    ModKnob& Knob(const std::string& inName) { return dynamic_cast<ModKnob&>(*Find(inName)); }

    MatrixParams mMatrix;
};

} // namespace Corvane::Test
