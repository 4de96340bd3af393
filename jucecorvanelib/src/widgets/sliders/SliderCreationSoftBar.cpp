// The creators of the "softbar" view with every feature set.
#include "jucecorvanelib/src/widgets/sliders/SliderCreationViews.h"

namespace Corvane::JuceCorvaneLib
{
template void AddSliderCreators<SoftBar>(SliderCreationMap&);
}
