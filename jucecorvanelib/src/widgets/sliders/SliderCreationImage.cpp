// The creators of the "imageslider" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<ImageSlider>(SliderCreationMap&);
}
