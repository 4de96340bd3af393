/*
 * Trims the heap under glibc; elsewhere the call does nothing.
 */
#include "vodizivudo/src/GUI/FreeMemory.h"

#include <malloc.h>

namespace Corvane::VodizivUdo
{

void ReturnFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace Corvane::VodizivUdo
