// The creators of the "softknob" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<SoftKnob>(SliderCreationMap&);
}
