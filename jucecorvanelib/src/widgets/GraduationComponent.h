#pragma once
// GraduationComponent ("graduation"): a scale along one edge: major marks with value labels and
// minor marks between them, for the range of a parameter's display mapping ("param") or of its own
// ("mapping-type", "mapping-min", "mapping-max"). Styles "bottom-to-top" (the default),
// "top-to-bottom" (vertical), "left-to-right", "right-to-left" (horizontal). Marks closer than
// "min-distance" (major) or "sub-graduation-min-distance" (minor) to the previous one are left
// out; a major one too close becomes a minor one. It follows no value: the marks are computed once
// the children are loaded and at every layout.
// Threads: message thread.

#include "basictools/math/mapping/MappingVariant.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    struct Major
    {
        float mPosition;
        float mLabel;
    };

    static GraduationComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    explicit GraduationComponent(const std::string& inName);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    // CException "Graduation component <name>: can't define mapping-type, mapping-min or
    // mapping-max if param is defined." and "Graduation component <name>: unknown style '<style>'.".
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;

    void UpdateGraduations();
    const std::vector<Major>& GetMajors() const { return mMajors; }
    const std::vector<float>& GetMinors() const { return mMinors; }
    int GetStyle() const { return mStyle; }

private:
    bool IsVertical() const { return mStyle <= 1; }
    float PositionOf(double inValue, float inOrigin, float inDirection, float inSpan) const;
    void AddMinor(float inPosition, float inScale);

    int mPadding = 0;
    MappingTools::MappingVariant mMapping;
    float mStep = 0.1f;
    float mSubStep = 0.05f;
    bool mSubOn = false;
    int mStyle = 0;
    float mFactor = 1.0f;
    int mMinDistance = 15;
    int mSubMinDistance = 5;
    bool mDrawText = true;
    float mLineWidth = 8.0f;
    float mSubLineWidth = 6.0f;
    float mLineDistance = 4.0f;
    juce::Colour mColour{0u};
    bool mColourSet = false;
    std::vector<Major> mMajors;
    std::vector<float> mMinors;
};

} // namespace Corvane::JuceCorvaneLib
