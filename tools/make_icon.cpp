// Makes an application icon from a picture the viewer saved: crops a square around the object and
// scales it to the icon size, the background made transparent.
//   make_icon PICTURE.png SIZE ICON.png
// The background is the colour of the picture's top-left pixel. The object is the box spanned by the
// rows and columns that hold at least MinObjectPixels other pixels, so that a thin line (the light
// marker) does not widen the crop. Each icon pixel is the area-weighted mean of the picture pixels
// under it, which shrinks smoothly and enlarges with sharp, only edge-blended pixels.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int MinObjectPixels = 4;  // a row or column with fewer belongs to no object
constexpr double Margin = 1.0 / 16; // room left on each side of the object, of the square's side

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4 bytes, rows top to bottom
};

bool ReadPicture(const char* path, Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WriteIcon(const char* path, int size, const std::vector<unsigned char>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: %s: %s\n", path, image.message);
        return false;
    }
    return true;
}

// True where the pixel is not the background colour.
std::vector<bool> ObjectMask(const Picture& picture) {
    std::vector<bool> mask(static_cast<size_t>(picture.width) * picture.height);
    const unsigned char* background = picture.rgba.data();
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = std::memcmp(&picture.rgba[i * 4], background, 3) != 0;
    return mask;
}

// First and last index whose count reaches MinObjectPixels; false when none does.
bool Extent(const std::vector<int>& counts, int& first, int& last) {
    first = -1;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        if (counts[i] < MinObjectPixels) continue;
        if (first < 0) first = i;
        last = i;
    }
    return first >= 0;
}

struct Square {
    double left, top, side;  // in picture pixels; may reach past the picture's edges
};

bool ObjectSquare(const Picture& picture, Square& square) {
    const std::vector<bool> mask = ObjectMask(picture);
    std::vector<int> perColumn(picture.width), perRow(picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (mask[static_cast<size_t>(y) * picture.width + x]) {
                ++perColumn[x];
                ++perRow[y];
            }
    int x0, x1, y0, y1;
    if (!Extent(perColumn, x0, x1) || !Extent(perRow, y0, y1)) return false;
    const double width = x1 - x0 + 1, height = y1 - y0 + 1;
    square.side = std::max(width, height) / (1 - 2 * Margin);
    square.left = x0 + width / 2 - square.side / 2;
    square.top = y0 + height / 2 - square.side / 2;
    return true;
}

// The picture pixels under each icon pixel along one axis, with the share of each.
struct Share {
    int source;
    double weight;
};
std::vector<std::vector<Share>> Footprints(double start, double side, int size, int limit) {
    std::vector<std::vector<Share>> all(size);
    const double step = side / size;
    for (int i = 0; i < size; ++i) {
        const double from = start + i * step, to = from + step;
        for (int s = static_cast<int>(std::floor(from)); s < to; ++s) {
            const double overlap = std::min<double>(to, s + 1) - std::max<double>(from, s);
            // Outside the picture is background: it adds area but no colour.
            if (overlap > 0) all[i].push_back({s >= 0 && s < limit ? s : -1, overlap / step});
        }
    }
    return all;
}

std::vector<unsigned char> Resample(const Picture& picture, const Square& square, int size) {
    const std::vector<bool> mask = ObjectMask(picture);
    const auto columns = Footprints(square.left, square.side, size, picture.width);
    const auto rows = Footprints(square.top, square.side, size, picture.height);
    std::vector<unsigned char> icon(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[3] = {0, 0, 0}, alpha = 0;
            for (const Share& row : rows[y])
                for (const Share& column : columns[x]) {
                    if (row.source < 0 || column.source < 0) continue;
                    const size_t at = static_cast<size_t>(row.source) * picture.width + column.source;
                    if (!mask[at]) continue;
                    const double w = row.weight * column.weight;
                    for (int c = 0; c < 3; ++c) sum[c] += w * picture.rgba[at * 4 + c];
                    alpha += w;
                }
            unsigned char* out = &icon[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const double mean = alpha > 0 ? std::min(255.0, sum[c] / alpha) : 0;
                out[c] = static_cast<unsigned char>(std::lround(mean));
            }
            out[3] = static_cast<unsigned char>(std::lround(std::min(1.0, alpha) * 255));
        }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon PICTURE.png SIZE ICON.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || size < 1 || size > 1024) {
        std::fprintf(stderr, "make_icon: bad SIZE '%s' (1 to 1024)\n", argv[2]);
        return 2;
    }
    Picture picture;
    if (!ReadPicture(argv[1], picture)) return 1;
    Square square;
    if (!ObjectSquare(picture, square)) {
        std::fprintf(stderr, "make_icon: %s: no object found on the background\n", argv[1]);
        return 1;
    }
    const int side = static_cast<int>(size);
    return WriteIcon(argv[3], side, Resample(picture, square, side)) ? 0 : 1;
}
