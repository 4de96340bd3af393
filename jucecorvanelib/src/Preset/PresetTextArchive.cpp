/*
 * Writes and reads a flat sequence of space-separated tokens in which nothing names or marks a
 * value, so the reader must ask for the same types in the same order as they were written. On the
 * writing side numbers pass through Token, which places the separators; on the reading side they
 * pass through NextToken and are then parsed and range-checked. Each archive keeps its own map of
 * classes already met, which decides whether class information stands at the current position.
 * Failures surface as TextArchiveError, after which the read position is somewhere inside the
 * data.
 */
#include "jucecorvanelib/src/Preset/PresetTextArchive.h"

#include <charconv>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::string kPresetTextArchiveSignature = "serialization::archive";
constexpr std::size_t kReadChunk = 1 << 16;
} // namespace

TextOArchive::TextOArchive(std::ostream& out) : mOut(out)
{
    Text(kPresetTextArchiveSignature);
    Unsigned(kLibraryVersion);
}

void TextOArchive::Check()
{
    if (!mOut)
        throw TextArchiveError("output stream error");
}

void TextOArchive::Token(const char* data, std::size_t size)
{
    // The separator goes before a token, not after it, so the archive starts without a space and
    // Close can put its line feed straight after the last token.
    if (!mFirst)
        mOut.put(' ');
    mFirst = false;
    mOut.write(data, static_cast<std::streamsize>(size));
    Check();
}

void TextOArchive::Unsigned(uint64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    Token(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void TextOArchive::Signed(int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    Token(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void TextOArchive::Float(float value)
{
    // Eight significant digits in the shortest general form: 0.3f is written 0.30000001. The
    // characters are those of printf's "%.8g" in the C locale, whatever the process's locale, at a
    // fraction of its cost (a state writes thousands).
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::general, 8);
    Token(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void TextOArchive::Text(const std::string& value)
{
    Unsigned(value.size());
    // This space belongs to the text and is written even for an empty one. The next token adds its
    // own, so an empty text followed by 5 gives "0", two spaces, "5"; the reader takes one as the
    // separator and skips the other.
    mOut.put(' ');
    mOut.write(value.data(), static_cast<std::streamsize>(value.size()));
    Check();
}

void TextOArchive::ClassInfo(const std::string& classKey, uint32_t version)
{
    // emplace inserts nothing when the key is known, so a later call with another version writes
    // nothing and the first version stands for the whole archive.
    if (mClasses.emplace(classKey, version).second)
    {
        Unsigned(0);
        Unsigned(version);
    }
}

void TextOArchive::Close()
{
    mOut.put('\n');
    mOut.flush();
    Check();
}

TextIArchive::TextIArchive(std::istream& in) : mIn(in)
{
    std::string signature;
    try
    {
        signature = Text();
    }
    catch (const TextArchiveError&)
    {
        // Input that does not even start with a readable text is reported as a wrong signature
        // too, so callers get one message for foreign data.
        throw TextArchiveError("invalid signature");
    }
    if (signature != kPresetTextArchiveSignature)
        throw TextArchiveError("invalid signature");
    const uint64_t version = Unsigned();
    if (version > TextOArchive::kLibraryVersion)
        throw TextArchiveError("unsupported version");
    mLibraryVersion = static_cast<uint32_t>(version);
}

std::string_view TextIArchive::NextToken()
{
    // Straight from the stream's buffer: a state holds thousands of tokens, and each get() of the
    // stream builds a sentry. The character after the token stays unread.
    std::streambuf* buffer = mIn.rdbuf();
    if (buffer == nullptr)
        throw TextArchiveError("input stream error");
    constexpr int kEnd = std::char_traits<char>::eof();
    auto space = [](int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    // sgetc looks at the current character without taking it, and snextc takes it and looks at the
    // next. The separator after a token therefore stays in the buffer, where TextInto expects to
    // find it.
    int c = buffer->sgetc();
    while (space(c))
        c = buffer->snextc();
    std::size_t size = 0;
    while (c != kEnd && !space(c))
    {
        // A token of 64 characters is accepted and the 65th throws, which bounds the writes to
        // mToken.
        if (size == kMaxToken)
            throw TextArchiveError("input stream error");
        mToken[size++] = static_cast<char>(c);
        c = buffer->snextc();
    }
    // Reading through the buffer bypasses the stream's own state handling, so the end is recorded
    // by hand. A token that runs up to the end is still returned; the next call then finds no
    // characters and throws.
    if (c == kEnd)
        mIn.setstate(std::ios::eofbit);
    if (size == 0)
        throw TextArchiveError("input stream error");
    return std::string_view(mToken, size);
}

uint64_t TextIArchive::Unsigned(uint64_t max)
{
    const std::string_view token = NextToken();
    uint64_t value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be consumed: "12x" parses as 12 but stops early and is rejected, as
    // are "-1" and numbers beyond 64 bits.
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || value > max)
        throw TextArchiveError("input stream error");
    return value;
}

int64_t TextIArchive::Signed(int64_t min, int64_t max)
{
    const std::string_view token = NextToken();
    int64_t value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || value < min || value > max)
        throw TextArchiveError("input stream error");
    return value;
}

float TextIArchive::Float()
{
    const std::string_view token = NextToken();
    float value = 0.0f;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size())
        throw TextArchiveError("input stream error");
    return value;
}

bool TextIArchive::Bool()
{
    const uint64_t value = Unsigned();
    if (value > 1)
        throw TextArchiveError("input stream error");
    return value == 1;
}

std::string TextIArchive::Text()
{
    std::string text;
    TextInto(text);
    return text;
}

void TextIArchive::TextInto(std::string& text)
{
    const uint64_t size = Unsigned();
    // From the stream's buffer, as the tokens are.
    std::streambuf* buffer = mIn.rdbuf();
    // Takes exactly one separator. Skipping all blanks here would eat leading spaces that belong
    // to the text and shift everything after it.
    if (buffer == nullptr || buffer->sbumpc() == std::char_traits<char>::eof())
    {
        mIn.setstate(std::ios::eofbit | std::ios::failbit);
        throw TextArchiveError("input stream error");
    }
    // Grown chunk by chunk, so a declared length never allocates more than the input holds.
    text.resize(static_cast<std::size_t>(std::min<uint64_t>(kReadChunk, size)));
    if (static_cast<std::size_t>(buffer->sgetn(text.data(), static_cast<std::streamsize>(text.size()))) != text.size())
    {
        mIn.setstate(std::ios::eofbit | std::ios::failbit);
        throw TextArchiveError("input stream error");
    }
    // A length of 100000 reads 65536 bytes above and the remaining 34464 in one pass here. If the
    // input ends early, the caller's string is left partly filled.
    while (text.size() < size)
    {
        const std::size_t chunk = static_cast<std::size_t>(std::min<uint64_t>(kReadChunk, size - text.size()));
        const std::size_t old = text.size();
        text.resize(old + chunk);
        if (static_cast<std::size_t>(buffer->sgetn(text.data() + old, static_cast<std::streamsize>(chunk))) != chunk)
        {
            mIn.setstate(std::ios::eofbit | std::ios::failbit);
            throw TextArchiveError("input stream error");
        }
    }
}

uint32_t TextIArchive::ClassVersion(const std::string& classKey)
{
    // The remembered key starts empty, so without the first test an empty class key would match
    // before anything was read and return version 0, leaving its tokens in the input.
    if (!mLastClassKey.empty() && classKey == mLastClassKey)
        return mLastClassVersion;
    uint32_t version = 0;
    if (const auto found = mClasses.find(classKey); found != mClasses.end())
        version = found->second;
    else
    {
        // The value is not used, but it has to be consumed for the version to be the next token.
        Unsigned();   // tracking level
        version = static_cast<uint32_t>(Unsigned(UINT32_MAX));
        mClasses.emplace(classKey, version);
    }
    mLastClassKey = classKey;
    mLastClassVersion = version;
    return version;
}

uint32_t TextIArchive::ItemVersion()
{
    // Older archives have no token here, so nothing may be read for them; taking one would swallow
    // the container's first value.
    return mLibraryVersion >= 4 ? static_cast<uint32_t>(Unsigned(UINT32_MAX)) : 0u;
}

} // namespace Corvane::JuceCorvaneLib
