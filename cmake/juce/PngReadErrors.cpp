// The error handling of JUCE's PNG reader, built against the system's libpng.
//
// JUCE's own error handler for that case returns (it sets a jump point inside itself and leaves
// it), so libpng then jumps into a frame that is gone: any damaged PNG file crashed the process (a
// bank's picture, a skin's image). The reader hands libpng, as the error pointer, the jump buffer
// it sets before reading the header and again before the rows, and returns no image when a jump
// lands there; the handler here makes that jump.
// JUCE's read function ignores a short read, so a damaged chunk length (up to 2 GB) had libpng
// read the missing bytes from the end of the file in small pieces for seconds; here a short read
// is an error, as it is for libpng's own read function.
// juce_graphics.cpp is compiled with png_set_error_fn and png_set_read_fn renamed to the functions
// below (LumoJuce.cmake).
#include <juce_core/juce_core.h>
#include <png.h>

#include <csetjmp>

namespace
{
[[noreturn]] void JumpBackToTheReader(png_structp inPng, png_const_charp)
{
    std::longjmp(*static_cast<std::jmp_buf*>(png_get_error_ptr(inPng)), 1);
}

// The reader's stream is its io pointer.
void ReadAllOrFail(png_structp inPng, png_bytep outData, size_t inLength)
{
    auto* stream = static_cast<juce::InputStream*>(png_get_io_ptr(inPng));
    if (inLength > size_t(std::numeric_limits<int>::max()) || stream->read(outData, int(inLength)) != int(inLength))
        png_error(inPng, "Read Error");
}
} // namespace

extern "C" void lumo_png_set_error_fn(png_structrp inPng, png_voidp inErrorPointer, png_error_ptr inError,
                                      png_error_ptr inWarning)
{
    png_set_error_fn(inPng, inErrorPointer, inErrorPointer != nullptr ? &JumpBackToTheReader : inError, inWarning);
}

extern "C" void lumo_png_set_read_fn(png_structrp inPng, png_voidp inStream, png_rw_ptr inRead)
{
    png_set_read_fn(inPng, inStream, inRead != nullptr ? &ReadAllOrFail : nullptr);
}
