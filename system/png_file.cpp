// Indexed PNG files through libpng, streamed into an atomic file.
#include "system/png_file.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "system/atomic_file.h"

namespace {

// Where libpng's bytes go: a buffer emptied into the file, and the first failure's reason.
struct Sink {
    // Borrowed from the caller, who begins and commits it.
    AtomicFile* file;
    std::vector<uint8_t> buffer;
    std::string reason;

    bool Drain() {
        if (buffer.empty()) return true;
        const bool ok = file->Write(buffer.data(), buffer.size(), reason);
        // Emptied after a failed write too, so those bytes are not tried again; the caller must
        // stop on false.
        buffer.clear();
        return ok;
    }
};

void WriteBytes(png_structp png, png_bytep data, png_size_t size) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->buffer.insert(sink->buffer.end(), data, data + size);
    // Blocks of at least 65536 bytes reach the file. png_error does not return: it ends in
    // OnPngError, which keeps a reason that Write has already given in preference to this general
    // one.
    if (sink->buffer.size() >= (1u << 16) && !sink->Drain()) png_error(png, "write failed");
}

// Nothing is forced out here: what remains in the buffer is written by the last Drain in
// WritePngData.
void FlushBytes(png_structp) {}

void OnPngError(png_structp png, png_const_charp message) {
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // The pointer is null until png_set_write_fn has run, so an earlier error has no sink to
    // report to.
    if (sink != nullptr && sink->reason.empty()) sink->reason = message;
    // libpng must not get control back after an error; this lands at the setjmp in WritePngData.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes width x height pixels of `bytesPerPixel` bytes each, in the colour type given (with the
// palette for an indexed one).
bool WritePngData(AtomicFile& file, int width, int height, int colourType, const IndexedImage* indexed,
                  const uint8_t* pixels, size_t rowBytes, std::string& reason) {
    // Made before the setjmp, so it outlives a jump back and its reason can still be read there.
    Sink sink{&file, {}, {}};
    sink.buffer.reserve(1u << 16);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr) {
        reason = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        reason = "out of memory";
        return false;
    }
    // Zero on the first pass, nonzero when OnPngError jumps back. Code from here to the end of the
    // encoding must not hold objects with destructors, since the jump would skip them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        reason = sink.reason.empty() ? "the picture cannot be encoded" : sink.reason;
        return false;
    }
    png_set_write_fn(png, &sink, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed != nullptr) {
        png_color palette[256];
        // At most 256 entries fit. Entry 2, for example, takes bytes 6, 7 and 8 of the packed
        // palette.
        for (int i = 0; i < indexed->paletteEntries; ++i) {
            palette[i].red = indexed->palette[3 * i];
            palette[i].green = indexed->palette[3 * i + 1];
            palette[i].blue = indexed->palette[3 * i + 2];
        }
        png_set_PLTE(png, info, palette, indexed->paletteEntries);
    }
    png_write_info(png, info);
    // Widening y first keeps the offset from overflowing an int. With 400 bytes to a row, row 3
    // starts at byte 1200.
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Usually less than 65536 bytes are still waiting, and a small picture is written entirely
    // here. libpng is finished, so failure is an ordinary return, not a jump.
    if (!sink.Drain()) {
        reason = sink.reason;
        return false;
    }
    return true;
}

}  // namespace

bool WriteIndexedPngData(AtomicFile& file, const IndexedImage& image, std::string& reason) {
    // One byte per index, so a row is width bytes long with no padding.
    return WritePngData(file, image.width, image.height, PNG_COLOR_TYPE_PALETTE, &image, image.pixels,
                        static_cast<size_t>(image.width), reason);
}

bool SaveRgbaPng(const std::string& path, const RgbaImage& image, std::string& reason) {
    AtomicFile file;
    // The order matters: each step runs only if the one before succeeded, so a picture that failed
    // to encode is never committed.
    return file.Begin(path, reason) &&
           WritePngData(file, image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, nullptr, image.pixels.data(),
                        static_cast<size_t>(image.width) * 4, reason) &&
           file.Commit(reason);
}

bool SaveIndexedPng(const std::string& path, const IndexedImage& image, std::string& reason, FileSync sync) {
    AtomicFile file;
    return file.Begin(path, reason, sync) && WriteIndexedPngData(file, image, reason) && file.Commit(reason);
}
