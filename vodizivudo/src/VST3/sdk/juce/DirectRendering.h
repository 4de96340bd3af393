#pragma once
// Whether OpenGL on the toolkit's display runs on graphics hardware. Only an X server with a
// direct-rendering extension (DRI3 or DRI2 of the open drivers, NV-GLX of NVIDIA's) gives the
// client a hardware driver; on any other server (a virtual or remote one, such as Xvfb, a VNC
// server or a forwarded connection) OpenGL is a software rasteriser: the same picture the
// toolkit's own renderer paints, at the cost of a thread per core, a shader compiler and about
// 100 MB that stay loaded for the life of the process once the first context is made.
// The environment variable LUMO_SOFTWARE_OPENGL set to 1 counts a software rasteriser as good
// enough (the tests of the OpenGL path on a virtual X server use it).
// Threads: the toolkit's message thread.

namespace Corvane::VodizivUdo {

// True when the display offers direct rendering or LUMO_SOFTWARE_OPENGL is 1; false without a
// display. The server is asked once per display connection.
bool DisplayRendersOpenGLInHardware();

} // namespace Corvane::VodizivUdo
