#include "jucecorvanelib/src/debug/LogLevelEditor.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib::Debug
{

LogLevelEditor::LogLevelEditor(const std::string& inName)
    : SmartComponent(inName), ISmartComponentListener(inName), mTitle(inName + "_inTitle"),
      mCategory(std::make_unique<ComponentAttributeEditor>("Category")),
      mLevel(std::make_unique<ComponentAttributeEditor>("Level"))
{
    mUpdateButton = AddDebugButton(*this, this, "UpdateButton", "Update log level");
    mLevel->setVisible(true);
    addChildComponent(*mLevel);
    mCategory->setVisible(true);
    addChildComponent(*mCategory);
    SetupTitleLabel(mTitle, *this, "Log Level Updater");
}

LogLevelEditor::~LogLevelEditor()
{
    mUpdateButton->RemoveListener(this);
}

void LogLevelEditor::UpdateLayout()
{
    const int w = getWidth();
    mTitle.setBounds(25, 0, w, 50);
    mCategory->setBounds(50, 50, w, 40);
    mLevel->setBounds(50, 90, w, 40);
    mUpdateButton->setBounds(150, 130, 250, 40);
}

void LogLevelEditor::onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != mUpdateButton.get())
        return;
    const std::string category = mCategory->GetTextField().getText().toStdString();
    const std::string level = mLevel->GetTextField().getText().toStdString();
    if (category.empty() || level.empty())
        return;
    const int32_t number = CLog::ParseLevel(level.c_str(), level.size());
    CLog::GetInstance()->SetCategoryLevel(category.c_str(), category.size(), number);
}

} // namespace Corvane::JuceCorvaneLib::Debug
