#pragma once
// The record of the attributes every slider and knob shares: drag axis and sensitivities, the
// value curve and its snapping precisions, wheel, reset and tooltip settings. The factory fills a
// fresh record from the element (and its predefined style) and each slider copies it whole at
// construction, so a slider's settings are the record's fields.
// Threads: the message thread (read while the view is built).

#include "basictools/math/mapping/MappingVariant.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct ISliderAttribute
{
    enum DragDirection : int32_t
    {
        kVertical = 0,
        kHorizontal = 1,
    };
    // Where the hidden pointer reappears after a drag.
    enum DragReleasePos : int32_t
    {
        kReleaseAtClick = 0,
        kReleaseAtMiddle = 1,
        kReleaseAtValue = 2,
        kReleaseClipToBounds = 3,
    };
    // Which bound parameters a coarse precision snaps.
    enum SnapToPrecision : int32_t
    {
        kSnapAll = 0,
        kSnapNone = 1,
        kSnapMain = 2,       // the painted parameter only
        kSnapFeatures = 3,   // every other one
    };

    DragDirection mDragDirection = kVertical;
    MappingTools::MappingVariant mMapping;   // linear 0..1
    int32_t mMappingPrecision = -1;
    int32_t mFineTunePrecision = -1;
    int32_t mAutomaticResetMs = -1;
    int32_t mDiscreteValueOffset = 0;
    bool mHoverAnimation = false;
    bool mCustomMapping = false;    // the element gave a mapping: it replaces the parameter's
    bool mPrecisionGiven = false;   // the element gave a precision: value texts use the slider's
    bool mFineTune = true;
    float mSensitivity = 0.004f;           // normalised change per pixel
    float mFineSensitivity = 0.00025f;     // with the fine modifiers held
    uint32_t mFineModifiers = 0;           // raw modifier flags that drag finely; 0: ctrl or the right button
    bool mDiscreteAutoSensitivity = true;
    bool mFollowMouse = false;
    bool mReverse = false;
    bool mValueWrap = false;
    bool mUseWheel = false;
    int32_t mWheelItemsOffset = 1;
    bool mDiscreteWheel = false;
    float mWheelMappedStep = 0.1f;
    bool mUnboundedDrag = true;
    bool mMoveInParent = false;
    bool mSliderTooltip = true;
    float mCustomResetValue = 0.0f;
    bool mCustomResetGiven = false;
    std::string mStandardTooltip;   // "@" stands for the value text
    DragReleasePos mDragReleasePos = kReleaseAtClick;
    SnapToPrecision mSnapToPrecision = kSnapAll;

    // Reads the element's attributes (then its predefined style's) into the record; absent ones
    // keep the record's values. Invalid values throw CException.
    static void SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared, ISliderAttribute& ioRecord);

    static DragReleasePos ParseDragReleasePos(const std::string& inText, const std::string& inContext);
    static SnapToPrecision ParseSnapToPrecision(const std::string& inText);
};

// Modifier-key flags of a text such as "ctrl+left": shift 1, ctrl 2, alt 4, cmd 8, left 16,
// right 32, middle 64; "any" clears what came before it. CException for another word.
uint32_t ParseMouseModifiers(const std::string& inText);

} // namespace Corvane::JuceCorvaneLib
