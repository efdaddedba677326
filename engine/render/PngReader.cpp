/*
 * Decodes a PNG through libpng's simplified API: read the header, check the size, then decode into
 * a buffer that reaches out only on success.
 */
#include "engine/render/PngReader.h"

#include <png.h>

#include <cstring>

namespace engine {

bool ReadPng(const std::filesystem::path& path, Picture& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message[0] ? image.message : "not a PNG file";
        png_image_free(&image);
        return false;
    }
    // Refuse absurd sizes before allocating for them.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        error = "picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " out of range";
        png_image_free(&image);
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which derives the buffer size from it: four bytes a pixel, at
    // most 256 MiB at 8192x8192.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, and libpng frees its own state here on success.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "broken PNG data";
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace engine
