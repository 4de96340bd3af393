#pragma once
// Gives the heap's free pages back to the system. The allocator keeps what the program frees as
// free space of the process; after a burst of passing allocations (a GUI built from its XML
// documents, an editor's first paint, a closed window's pictures) that is many megabytes the
// process holds for nothing. Costs a walk over the heap (a few milliseconds): call it after such
// a burst, never on a path that runs often.
// Threads: any (the allocator takes its own locks); not the audio thread.

namespace Corvane::VodizivUdo
{

void ReturnFreeMemory();

} // namespace Corvane::VodizivUdo
