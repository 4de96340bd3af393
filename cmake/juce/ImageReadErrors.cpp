// The error handling of JUCE's PNG and JPEG readers, built against the system's libpng and libjpeg.
//
// Both libraries expect an error handler that never returns; JUCE's handlers for the system
// libraries return, and a damaged PNG or JPEG file (a bank's picture, a skin's image) crashed the
// process inside the library. juce_graphics.cpp is compiled with the library calls below renamed
// to the functions here (LumoJuce.cmake), which make the readers' errors jump back out of the
// library, as the readers expect of a failed call.
//
// PNG: JUCE's handler sets a jump point inside itself and leaves it, so libpng jumped into a frame
// that was gone. The reader hands libpng, as the error pointer, the jump buffer it sets before
// reading the header and again before the rows, and returns no image when a jump lands there; the
// handler here makes that jump. JUCE's read function also ignored a short read, so a damaged chunk
// length (up to 2 GB) had libpng read the missing bytes from the end of the file in small pieces
// for seconds; here a short read is an error, as it is for libpng's own read function.
//
// JPEG: JUCE's handler only raises the reader's failure flag (the bool its client data points
// to), which the reader checks after each call. Each call here runs under a jump point; an error
// raises that flag and jumps back, and the call answers a failure. The reader then destroys the
// decompressor, which is what libjpeg allows after an error.
//
// Both: a header naming more pixels than PictureLimits.h allows is an error of the same kind, before
// the reader allocates them.
#include "PictureLimits.h"

#include <juce_core/juce_core.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace
{
[[noreturn]] void JumpBackToThePngReader(png_structp inPng, png_const_charp)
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

// The jump point of the libjpeg call under way on this thread (one at a time: libjpeg calls no
// reader back).
thread_local std::jmp_buf* tJpegJump = nullptr;

[[noreturn]] void JumpBackFromLibjpeg(j_common_ptr inInfo)
{
    *static_cast<bool*>(inInfo->client_data) = true;
    std::longjmp(*tJpegJump, 1);
}

// Runs the call with errors jumping back here; answers inFailed after an error. (The reader's own
// handler is kept, not called: its type names the reader's copy of the library's declarations.)
template <typename Result, typename Call>
Result Guarded(j_decompress_ptr inInfo, Result inFailed, Call inCall)
{
    std::jmp_buf jump;
    const auto readerExit = inInfo->err->error_exit;
    tJpegJump = &jump;
    inInfo->err->error_exit = &JumpBackFromLibjpeg;
    if (setjmp(jump) != 0)
    {
        inInfo->err->error_exit = readerExit;
        tJpegJump = nullptr;
        return inFailed;
    }
    const Result result = inCall();
    inInfo->err->error_exit = readerExit;
    tJpegJump = nullptr;
    return result;
}
} // namespace

extern "C" {

void lumo_png_set_error_fn(png_structrp inPng, png_voidp inErrorPointer, png_error_ptr inError, png_error_ptr inWarning)
{
    png_set_error_fn(inPng, inErrorPointer, inErrorPointer != nullptr ? &JumpBackToThePngReader : inError, inWarning);
}

void lumo_png_set_read_fn(png_structrp inPng, png_voidp inStream, png_rw_ptr inRead)
{
    png_set_read_fn(inPng, inStream, inRead != nullptr ? &ReadAllOrFail : nullptr);
}

void lumo_png_read_info(png_structrp inPng, png_inforp inInfo)
{
    png_read_info(inPng, inInfo);
    if (!Corvane::PictureLimits::Allowed(png_get_image_width(inPng, inInfo), png_get_image_height(inPng, inInfo)))
        png_error(inPng, "Picture too large");
}

int lumo_jpeg_read_header(j_decompress_ptr inInfo, boolean inRequireImage)
{
    return Guarded(inInfo, int(JPEG_SUSPENDED), [&] { return jpeg_read_header(inInfo, inRequireImage); });
}

void lumo_jpeg_calc_output_dimensions(j_decompress_ptr inInfo)
{
    Guarded(inInfo, 0, [&] {
        jpeg_calc_output_dimensions(inInfo);
        if (!Corvane::PictureLimits::Allowed(inInfo->output_width, inInfo->output_height))
            *static_cast<bool*>(inInfo->client_data) = true;
        return 0;
    });
}

boolean lumo_jpeg_start_decompress(j_decompress_ptr inInfo)
{
    return Guarded(inInfo, boolean(FALSE), [&] { return jpeg_start_decompress(inInfo); });
}

JDIMENSION lumo_jpeg_read_scanlines(j_decompress_ptr inInfo, JSAMPARRAY outLines, JDIMENSION inMaxLines)
{
    return Guarded(inInfo, JDIMENSION(0), [&] { return jpeg_read_scanlines(inInfo, outLines, inMaxLines); });
}

boolean lumo_jpeg_finish_decompress(j_decompress_ptr inInfo)
{
    return Guarded(inInfo, boolean(FALSE), [&] { return jpeg_finish_decompress(inInfo); });
}

} // extern "C"
