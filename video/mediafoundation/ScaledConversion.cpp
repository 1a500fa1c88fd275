/*
 * Shrinks a picture by picking pixels, never blending them. Prepare turns the source and output
 * sizes into tables of source columns and rows, and both conversions walk the output rows through
 * those tables. The tables outlast a call, so a run of frames at one size computes them once.
 */
#include "mediafoundation/ScaledConversion.h"

#include <cstring>
#include <new>

// Shrinking 5 places to 2 gives 1 * 5 / 4 = 1 and 3 * 5 / 4 = 3. Rounding down keeps every pick
// below from, as (2d + 1) is always less than 2 * to.
void NearestPicks(int from, int to, int* picks) {
    // The centre of place d is (d + 1/2) * from / to source places in; 64 bits, as sides may be large.
    for (int d = 0; d < to; ++d)
        picks[d] = static_cast<int>((2LL * d + 1) * from / (2LL * to));
}

bool ScaledConversion::Prepare(int width, int height, int outWidth, int outHeight) {
    if (width < 1 || height < 1 || outWidth < 1 || outHeight < 1 || outWidth > width || outHeight > height)
        return false;
    // On the reader's thread a failed allocation is a frame not made, never an exception.
    try {
        if (from_[0] != width || to_[0] != outWidth) {
            // Zeroed before the resizes: if one throws, the remembered sizes match no valid
            // request, so the next call builds the table again instead of using a half-made one.
            from_[0] = to_[0] = 0;
            columns_.resize(static_cast<size_t>(outWidth));
            NearestPicks(width, outWidth, columns_.data());
            line_.resize(static_cast<size_t>(width) * 4);
            from_[0] = width;
            to_[0] = outWidth;
        }
        if (from_[1] != height || to_[1] != outHeight) {
            from_[1] = to_[1] = 0;
            rows_.resize(static_cast<size_t>(outHeight));
            NearestPicks(height, outHeight, rows_.data());
            from_[1] = height;
            to_[1] = outHeight;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ScaledConversion::PickColumns(const uint8_t* line, uint8_t* out, int outWidth) const {
    const int* columns = columns_.data();
    for (int x = 0; x < outWidth; ++x) std::memcpy(out + 4 * x, line + 4 * columns[x], 4);
}

bool ScaledConversion::ConvertNv12(const Nv12Picture& picture, YuvMatrix matrix, uint8_t* out, ptrdiff_t outStride,
                                   int outWidth, int outHeight, ConversionPath path) {
    if (!Prepare(picture.width, picture.height, outWidth, outHeight)) return false;
    const bool sameWidth = outWidth == picture.width;
    for (int row = 0; row < outHeight; ++row) {
        // NV12 has one chroma row for two of luma, hence the halving below: source rows 4 and 5
        // both take chroma row 2.
        const int source = rows_[row];
        // One source row as a picture of its own: its chroma row is the one the whole picture pairs it with.
        const Nv12Picture line{picture.luma + source * picture.lumaStride, picture.lumaStride,
                               picture.chroma + (source / 2) * picture.chromaStride, picture.chromaStride,
                               picture.width, 1};
        uint8_t* target = out + row * outStride;
        if (sameWidth) {
            ConvertNv12ToBgra(line, matrix, target, outStride, path);
        } else {
            // Columns can only be picked from finished pixels, so the whole source row goes
            // through line_, which Prepare sized for it. With a single row there is no next one
            // for the stride to reach.
            ConvertNv12ToBgra(line, matrix, line_.data(), 0, path);
            PickColumns(line_.data(), target, outWidth);
        }
    }
    return true;
}

bool ScaledConversion::PickBgra(const uint8_t* rows, ptrdiff_t rowStride, int width, int height, uint8_t* out,
                                ptrdiff_t outStride, int outWidth, int outHeight) {
    if (!Prepare(width, height, outWidth, outHeight)) return false;
    for (int row = 0; row < outHeight; ++row) {
        const uint8_t* source = rows + rows_[row] * rowStride;
        uint8_t* target = out + row * outStride;
        // At equal widths pick d is (2d + 1) / 2 rounded down, which is d itself, so the row can
        // be copied whole.
        if (outWidth == width) std::memcpy(target, source, static_cast<size_t>(width) * 4);
        else PickColumns(source, target, outWidth);
    }
    return true;
}
