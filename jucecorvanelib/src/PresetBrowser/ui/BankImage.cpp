/*
 * Writes or removes a bank's picture on disk first and clears the image caches only once that has
 * worked; cleared earlier, they could load the old picture again.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/BankImage.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

bool ReplaceBankImage(const std::string& inPicturesFolder, const std::string& inBankName, const juce::Image& inImage)
{
    namespace fs = std::filesystem;
    // The name becomes part of a file path, and one with a separator in it would lead out of the
    // pictures folder.
    if (!IsSinglePathComponent(inBankName))
    {
        CLOG_ERROR("preset", "[ReplaceBankImage] refused bank name ", inBankName);
        return false;
    }
    const fs::path picture = fs::path(inPicturesFolder) / (inBankName + ".png");
    std::error_code error;
    if (inImage.isValid())
    {
        const fs::path temporary = fs::path(picture).concat(".new");
        // JUCE's file stream appends to an existing file, so a leftover from an interrupted write
        // has to go first.
        fs::remove(temporary, error);
        bool written = false;
        {
            juce::FileOutputStream stream(juce::File(ToJuceString(temporary)), 16384);
            written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream(inImage, stream);
            // Flushing before the status test brings out errors of data still in the buffer; the
            // end of the scope then closes the file before it is renamed.
            stream.flush();
            written = written && !stream.getStatus().failed();
        }
        if (written)
            fs::rename(temporary, picture, error);
        if (!written || error)
        {
            fs::remove(temporary, error);
            CLOG_ERROR("preset", "[ReplaceBankImage] could not write the picture ", picture.string());
            return false;
        }
    }
    else if (!fs::remove(picture, error) && error)
    {
        // Reached only on a real error: for a picture that was not there, remove returns false but
        // leaves the error clear.
        CLOG_ERROR("preset", "[ReplaceBankImage] could not remove the picture ", picture.string(), ": ", error.message());
        return false;
    }
    if (CorvaneImageManager* images = CorvaneImageManager::GetInstance())
        images->ForgetImageFile(picture.string());
    juce::ImageCache::releaseUnusedImages();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
