#pragma once
// A parameter controller over one entry of the process-wide BasicParametersDescriptors, for
// views built without a plug-in controller (the widget editor's own view). An id the table lacks
// reads as its default entry (value 0.5, no name) and ignores writes.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

namespace Corvane::JuceCorvaneLib
{

class BasicParameterController : public DeclarativeUI::IParameterController
{
public:
    BasicParameterController(uint32_t inParamId, DeclarativeUI::IViewControlled* inListener);
    ~BasicParameterController() override;
    // Binds the controller (and its listener) to another parameter.
    void Rebind(uint32_t inParamId);

    uint32_t GetParamId() const override { return mParamId; }
    float GetValue() const override;
    bool IsDiscrete() const override;
    int32_t GetDiscreteValueCount() const override;
    float GetDefaultValue() const override;
    int32_t GetIntAttribute() const override { return -1; }
    std::string GetName() const override;
    std::string GetDisplayName() const override;
    // The item name of the value, else the listener's text; with the unit after a blank.
    std::string GetValueText() const override;
    const std::string& GetDescription() const override;
    const std::vector<std::string>& GetValueNames() const override;
    uint32_t GetDataSize() const override;
    DeclarativeUI::DataBlock GetData() const override;
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DeclarativeUI::DataBlock& inData, bool inNotify) override;
    void SetValue(bool inNotify, float inValue) override;
    void BeginGesture() override {}
    void EndGesture() override {}
    // The index of the value among the item names (0 without items).
    int32_t GetItemIndex() const;

private:
    uint32_t mParamId;
    DeclarativeUI::IViewControlled* mListener;
};

} // namespace Corvane::JuceCorvaneLib
