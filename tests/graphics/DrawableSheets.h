/*
 * Builds two filled grids of drawables, one showing gradients and one showing texts, and hands
 * each to its caller as the owner. A cell is read from an XML literal when it is added, and its
 * place in the grid follows from the order of the calls. The caller then either renders the grid
 * to an image or paints it from a component. Both ways are compared with the same stored picture,
 * so adding, moving or editing a cell changes what both sets of tests expect.
 */
#pragma once
// Test sheets of drawables shown both offscreen and in a window of the private X server.

#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "tests/graphics/DrawableGrid.h"

#include <memory>

namespace Corvane::Test {

// Linear, radial, angular and mirrored gradients on fills and a border.
inline std::unique_ptr<DrawableGrid> MakeGradientSheet()
{
    using Corvane::JuceCorvaneLib::ADrawable;
    auto sheet = std::make_unique<DrawableGrid>(4, 90, 60);
    DrawableGrid& grid = *sheet;
    // Without stops the gradient is made from the plain colour, running from 0.9 to 1.1 times its
    // brightness.
    grid.Add<ADrawable>(R"(<d bg-color="#FF3A6EA5" bg-gradient="1"/>)");
    grid.Add<ADrawable>(R"(<d bg-gradient="1" bg-gradient-color="0,#FFFF595E;0.5,#FFFFCA3A;1,#FF1982C4")"
                        R"( bg-gradient-direction="right"/>)");
    // The direction is x0,y0,x1,y1 in fractions of the area. In 80 x 50 this goes from the centre
    // (40, 25) to (80, 25), a radius of 40.
    grid.Add<ADrawable>(R"(<d bg-gradient="1" bg-gradient-type="radial" bg-gradient-direction="0.5,0.5,1,0.5")"
                        R"( bg-gradient-color="0,#FFFFFFFF;1,#FF6A4C93"/>)");
    // The sweep starts straight above the centre. First and last stop are the same red, so no seam
    // shows where the turn closes.
    grid.Add<ADrawable>(R"(<d bg-gradient="1" bg-gradient-type="angular" bg-gradient-direction="0.5,0.5,0.5,0")"
                        R"( bg-gradient-color="0,#FFFF0000;0.33,#FF00FF00;0.66,#FF0000FF;1,#FFFF0000"/>)");
    // Mirroring puts the first stop in the middle: black at half the width, white at both edges.
    grid.Add<ADrawable>(R"(<d bg-gradient="1" bg-mirror-gradient="1" bg-gradient-direction="0.5,0,1,0")"
                        R"( bg-gradient-color="0,#FF000000;1,#FFFFFFFF"/>)");
    // Half the size keeps the end and moves the start: in a height of 50 the colours change from y
    // 25 to 50.
    grid.Add<ADrawable>(R"(<d bg-gradient="1" bg-gradient-size="0.5" bg-gradient-color="0,#FF8AC926;1,#FF1982C4"/>)");
    grid.Add<ADrawable>(R"(<d rounded-corners-size="10" border-thickness="4" border-gradient="1")"
                        R"( border-gradient-color="0,#FFFFCA3A;1,#FFFF595E" border-gradient-direction="right"/>)");
    // The gradient-color attribute without a prefix is the short form for the background's stops.
    grid.Add<ADrawable>(R"(<d gradient-color="0,#FF1982C4;1,#FF0B2545" bg-gradient="1" rounded-corners="b")"
                        R"( rounded-corners-size="16"/>)");
    return sheet;
}

// Texts in their layout modes, with rotation, mirror, glow and spacing.
inline std::unique_ptr<DrawableGrid> MakeTextSheet()
{
    using Corvane::JuceCorvaneLib::ADrawable;
    auto sheet = std::make_unique<DrawableGrid>(3, 120, 60);
    DrawableGrid& grid = *sheet;
    // The spaces at both ends let this be joined between other attributes. XML forbids repeating
    // an attribute, so the glow cell, with its own font and colour, leaves it out.
    const std::string font = R"( font="Inter-Regular.ttf" text-color="#FFEDEDED" )";
    grid.Add<ADrawable>("<d text=\"Cutoff\" fontsize=\"16\"" + font + "/>");
    grid.Add<ADrawable>("<d text=\"Resonance and drive\" ellipsize=\"1\" text-justify=\"l\"" + font + "/>");
    grid.Add<ADrawable>("<d text=\"Auto reduced to its width\" text-auto-reduce-fontsize=\"1\"" + font + "/>");
    grid.Add<ADrawable>("<d text=\"one two three four five six seven eight\" text-multiline=\"1\" text-justify=\"b\""
                        " text-ellipsize=\"1\" text-x=\"5\" text-w=\"110\"" +
                        font + "/>");
    grid.Add<ADrawable>("<d text=\"fitted text over lines\" text-fitted=\"1\" text-fitted-max-lines=\"2\" fontsize=\"20\"" +
                        font + "/>");
    grid.Add<ADrawable>("<d text=\"glow\" text-glow=\"1\" fontsize=\"22\" font=\"Inter-SemiBold.ttf\""
                        " text-color=\"#FF66D7D1\"/>");
    grid.Add<ADrawable>("<d text=\"rotated\" text-rotate=\"-20\"" + font + "/>");
    grid.Add<ADrawable>("<d text=\"Mirror\" text-flip-horizontally=\"1\" underline=\"1\" uppercase=\"1\"" + font + "/>");
    grid.Add<ADrawable>("<d text=\"spaced\" text-char-spacing=\"0.3\" text-titlecase=\"1\" bg-color=\"#FF2E4057\""
                        " text-x=\"10\" text-y=\"10\" text-w=\"100\" text-h=\"40\" border-thickness=\"1\""
                        " border-color=\"#FF888888\"" +
                        font + "/>");
    return sheet;
}

} // namespace Corvane::Test
