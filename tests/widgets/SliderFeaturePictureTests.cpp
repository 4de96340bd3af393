// Pictures of what the features draw on each slider view that shows them: a modulation amount, a
// secondary parameter's marker, an engine feedback value, the range of a feedback history and a
// highlighted region, next to the view alone.
#include "tests/widgets/SliderViewSupport.h"

#include <cstring>

namespace {

class FeaturePictures : public SliderViews
{
};

// Writes floats into a data parameter's bytes.
void SetFloats(FakeParameter& ioParameter, std::vector<float> inValues)
{
    ioParameter.mData.resize(inValues.size() * sizeof(float));
    std::memcpy(ioParameter.mData.data(), inValues.data(), ioParameter.mData.size());
}

} // namespace

TEST_F(FeaturePictures, EveryFeatureDrawsOnEveryView)
{
    struct View
    {
        std::string mOpening;   // the element's tag and attributes, open for the feature's
        juce::Point<int> mSize;
    };
    const std::string colours = R"( param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" )";
    // The image and text views draw their foreground over everything: they take none.
    const std::string ground = R"( param="Cutoff" bg-color="ff3a3a40" )";
    const std::string dial = DialStrip();
    const std::vector<View> views = {
        {"<softknob" + colours + R"(ring-thickness="0.2")", {48, 48}},
        {"<softbar" + colours + R"(horizontal="1" rounded-corners-size="3")", {110, 16}},
        {"<slidingknob" + colours + R"(ring-thickness="0.25" thumb-angle="0.6")", {48, 48}},
        {"<softimageknob" + colours + R"(ring-thickness="0.2" center-image=")" + DialFrame() +
             R"(" center-image-relative-x="0.3" center-image-relative-y="0.3" center-image-relative-w="0.4"
                center-image-relative-h="0.4")",
         {48, 48}},
        {"<imageslider" + ground + R"(image=")" + dial + R"(" marker-image=")" + dial +
             R"(" marker-x="26" marker-y="26" marker-w="14" marker-h="14")",
         {40, 40}},
        {"<textslider" + ground + R"(text-color="ffe0e0e6" text-size="12" value-marker="1" fuzzy-marker-span="1"
                                      span-height="0.15" display-mapping="0" precision-displayed="2")",
         {100, 36}},
    };
    const std::string main = R"(<multiple_params param="Cutoff" title="main"/>)";
    const auto child = [](const char* inParam, const char* inTitle) {
        return std::string(R"(<multiple_params param=")") + inParam + R"(" title=")" + inTitle + R"("/>)";
    };
    // Each feature: its type, attributes and parameters after the view's.
    const std::vector<std::string> features = {
        "/>",
        R"( type="modulation" mod-assign-always-on="1" mod-color="ffff9f43">)" + main + child("Upper", "mod-amount"),
        R"( type="double" show-both-params="1" secondary-color="ffff9f43">)" + main + child("Upper", "secondary"),
        R"( type="feedback" feedback-color="ff6ee7b7">)" + main + child("Lower", "feedback"),
        R"( type="feedback" feedback-color="ff6ee7b7" feedback-data-type="byte" feedback-history-size="4">)" + main +
            child("Fourth", "feedback"),
        R"( type="highlight" highlight-color="ffc084fc">)" + main + child("Fifth", "highlighted-region") +
            child("Sixth", "highlight-edit"),
    };
    mGenerator.mParameter.mValue = 0.4f;
    Param(8).mValue = 0.75f;   // a modulation amount of +0.5, or a secondary value
    Param(9).mValue = 0.7f;    // a feedback value
    Param(10).mData = {60, 110, 170, 220};   // a feedback history, oldest first
    SetFloats(Param(11), {0.15f, 0.65f});     // a highlighted region
    Param(12).mValue = 1.0f;

    const int cell = 112;
    const juce::Image picture = RenderPainted(cell * int(features.size()), 56 * int(views.size()), [&](juce::Graphics& g) {
        for (size_t row = 0; row < views.size(); ++row)
            for (size_t column = 0; column < features.size(); ++column)
            {
                const View& view = views[row];
                const std::string tag = view.mOpening.substr(1, view.mOpening.find(' ') - 1);
                std::string xml = view.mOpening + features[column];
                if (column != 0)
                    xml += "</" + tag + ">";
                auto slider = Build(xml, {0, 0, view.mSize.x, view.mSize.y});
                for (const int32_t id : {10, 11})
                    slider->ParameterValueChanged(id);
                juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(int(column) * cell + 1, int(row) * 56 + (56 - view.mSize.y) / 2);
                slider->PaintContent(g);
            }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "slider-feature-drawings"));
}
