#include "tests/support/png_reading.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

RgbPicture read_png(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    RgbPicture picture;
    picture.stored_with_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + path + ": " + image.message);
    return picture;
}
