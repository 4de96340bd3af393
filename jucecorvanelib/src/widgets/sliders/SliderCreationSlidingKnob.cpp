// The creators of the "slidingknob" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<SlidingKnob>(SliderCreationMap&);
}
