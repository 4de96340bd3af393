#pragma once
// The largest picture the toolkit's image readers are asked to decode. The readers allocate every
// pixel a header names before they read a row: a damaged or hostile header naming 65535 x 65535
// pixels (or a million of each, which libpng allows by default) would have them ask for gigabytes.
// The product's pictures are far smaller (a frame strip is a file per frame).
namespace Corvane::PictureLimits
{
constexpr unsigned kMaxSide = 16384;
constexpr unsigned long long kMaxPixels = 1ull << 25; // 32 million: 128 MB of 32-bit pixels

constexpr bool Allowed(unsigned long long inWidth, unsigned long long inHeight)
{
    return inWidth <= kMaxSide && inHeight <= kMaxSide && inWidth * inHeight <= kMaxPixels;
}
} // namespace Corvane::PictureLimits
