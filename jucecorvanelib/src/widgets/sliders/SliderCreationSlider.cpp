// The creators of the plain "slider" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<ISlider>(SliderCreationMap&);
}
