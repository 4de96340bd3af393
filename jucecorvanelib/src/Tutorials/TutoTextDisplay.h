#pragma once
// TutoTextDisplay ("tuto_text_display"): the texts of the tutorial screen on show, a stack of
// paragraphs and pictures across the display's width, each in the style of its kind (the element's
// children "title", "header" ... are the styles, not components). The display's height follows
// the stack, so that a scrolling container around it scrolls the text; each change of its size
// lays the stack out again. Pictures are files under "bitmap/tutorials/".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class TutoTextDisplay : public DeclarativeUI::SmartComponent
{
public:
    static TutoTextDisplay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared);
    explicit TutoTextDisplay(const std::string& inName) : SmartComponent(inName) {}

    // Replaces the texts and lays them out.
    void SetTexts(const std::vector<Tutorials::TextPart>& inTexts);
    // One child per text ("TutoTextDisplay_<kind>_<n>"), then the display's height; an empty text
    // list leaves everything as it is.
    void BuildContent();
    void UpdateLayout() override { BuildContent(); }

    const Tutorials::TextStyle& GetStyle(Tutorials::TextKind inKind) const { return mStyles[size_t(inKind)]; }

private:
    std::vector<Tutorials::TextPart> mTexts;
    Tutorials::TextStyles mStyles;
};

} // namespace Corvane::JuceCorvaneLib
