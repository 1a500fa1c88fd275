/*
 * Turns the bytes of an uncompressed bitmap into 32-bit words, top row first, and picks its
 * transparent colour. Both entry points end in one shared decoder that expects the info header at
 * its first byte; the file variant first steps over the 14-byte file header and hands on the pixel
 * offset found there. The output is written only after the header, palette and pixel extent have
 * been checked against the byte count, so a refused bitmap leaves it as it was.
 */
#include "BmpDecode.h"

#include <cstring>

namespace mmfs2 {

namespace {

// The top byte is cast before the shift because p[3] << 24 on a plain int could reach the sign
// bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

}  // namespace

namespace {

// pixelOffset: where the pixels begin, from a file header; 0 when they follow the palette.
bool Decode(const uint8_t* bytes, std::size_t size, std::size_t pixelOffset, DecodedBitmap& out,
            std::string* error) {
    if (!bytes || size < 40) return Fail(error, "bitmap too short for its header");
    uint32_t headerSize = U32(bytes);
    if (headerSize < 40 || headerSize > size) return Fail(error, "unknown bitmap header");
    int32_t width = static_cast<int32_t>(U32(bytes + 4));
    int32_t rawHeight = static_cast<int32_t>(U32(bytes + 8));
    int bits = U16(bytes + 14);
    uint32_t compression = U32(bytes + 16);
    uint32_t coloursUsed = U32(bytes + 32);
    bool topDown = rawHeight < 0;
    // Negated in 64 bits, since the lowest 32-bit height has no positive 32-bit counterpart; the
    // size test below then refuses it.
    int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    // With both sides at most 16384, stride * height stays within 65536 * 16384 = 2^30, which fits
    // even a 32-bit size_t.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return Fail(error, "bad bitmap size");
    if (compression != 0 && !(compression == 3 && (bits == 32))) return Fail(error, "compressed bitmaps are not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Fail(error, "unsupported bit depth");

    std::size_t offset = headerSize;
    if (compression == 3 && headerSize == 40) offset += 12;  // the three colour masks follow
    std::vector<Colour> palette;
    if (bits <= 8) {
        // A count of 0 means the full palette for the depth, so 4 bits gives 16 entries.
        std::size_t entries = coloursUsed ? coloursUsed : (1u << bits);
        if (entries > 256) return Fail(error, "bad palette size");
        if (offset + entries * 4 > size) return Fail(error, "bitmap palette cut short");
        for (std::size_t i = 0; i < entries; ++i) {
            const uint8_t* e = bytes + offset + 4 * i;  // B, G, R, reserved
            palette.push_back(static_cast<Colour>(e[2]) | (e[1] << 8) | (e[0] << 16));
        }
        offset += entries * 4;
    }
    if (pixelOffset) {
        if (pixelOffset < offset) return Fail(error, "bitmap pixels overlap its header");
        offset = pixelOffset;
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * height > size) return Fail(error, "bitmap pixels cut short");

    out.width = width;
    out.height = static_cast<int>(height);
    out.words.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < out.height; ++y) {
        int sourceRow = topDown ? y : out.height - 1 - y;
        const uint8_t* row = bytes + offset + stride * sourceRow;
        for (int x = 0; x < width; ++x) {
            Colour c = 0;
            if (bits <= 8) {
                int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                int shift = (perByte - 1 - x % perByte) * bits;
                unsigned index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                // A palette may hold fewer entries than the depth can index; pixels past its end
                // become black.
                c = index < palette.size() ? palette[index] : 0;
            } else {
                const uint8_t* p = row + x * (bits / 8);
                c = static_cast<Colour>(p[2]) | (p[1] << 8) | (p[0] << 16);
            }
            out.words[static_cast<std::size_t>(y) * width + x] = ColourToWord(c);
        }
    }
    out.transparent = !palette.empty() ? palette[0] : WordToColour(out.words[0]);
    return true;
}

}  // namespace

bool DecodeDib(const uint8_t* bytes, std::size_t size, DecodedBitmap& out, std::string* error) {
    return Decode(bytes, size, 0, out, error);
}

bool DecodeBmpFile(const uint8_t* bytes, std::size_t size, DecodedBitmap& out, std::string* error) {
    if (!bytes || size < 14 || bytes[0] != 'B' || bytes[1] != 'M') return Fail(error, "not a BMP file");
    uint32_t pixelOffset = U32(bytes + 10);
    // Besides refusing offsets inside the headers, this keeps the subtraction below from wrapping
    // or giving 0, which Decode would take as "pixels follow the palette".
    if (pixelOffset < 14 + 40) return Fail(error, "bad pixel offset in BMP file");
    return Decode(bytes + 14, size - 14, pixelOffset - 14, out, error);
}

}  // namespace mmfs2
