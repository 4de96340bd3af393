// The creators of the "curveslopeslider" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<CurveSlopeSlider>(SliderCreationMap&);
}
