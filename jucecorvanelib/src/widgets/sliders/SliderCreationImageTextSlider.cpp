// The creators of the "imagetextslider" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<ImageTextSlider>(SliderCreationMap&);
}
