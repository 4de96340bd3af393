// The creators of the "softimageknob" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<SoftImageKnob>(SliderCreationMap&);
}
