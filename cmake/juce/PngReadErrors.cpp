// The error handler of JUCE's PNG reader, built against the system's libpng.
//
// JUCE's own handler for that case returns (it sets a jump point inside itself and leaves it), so
// libpng then jumps into a frame that is gone: any damaged PNG file crashed the process (a bank's
// picture, a skin's image). The reader hands libpng, as the error pointer, the jump buffer it sets
// before reading the header and again before the rows, and returns no image when a jump lands
// there; the handler here makes that jump. juce_graphics.cpp is compiled with png_set_error_fn
// renamed to the function below (LumoJuce.cmake), which installs this handler instead.
#include <png.h>

#include <csetjmp>

namespace
{
[[noreturn]] void JumpBackToTheReader(png_structp inPng, png_const_charp)
{
    std::longjmp(*static_cast<std::jmp_buf*>(png_get_error_ptr(inPng)), 1);
}
} // namespace

extern "C" void lumo_png_set_error_fn(png_structrp inPng, png_voidp inErrorPointer, png_error_ptr inError,
                                      png_error_ptr inWarning)
{
    png_set_error_fn(inPng, inErrorPointer, inErrorPointer != nullptr ? &JumpBackToTheReader : inError, inWarning);
}
