// The element factory's rows of the samples: the sample loader (it reads the view's samples
// manager from the build context).
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/SampleLoader.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> SampleElementRows()
{
    return {
        {"sampleloader", &CreateFromXml<SampleLoader>},
    };
}

} // namespace Corvane::JuceCorvaneLib
