/*
 * Checks a pixel buffer and streams it through libpng into a file as 8-bit RGBA. The file handle
 * closes itself on return, while the libpng structures are released by hand on each path,
 * including the jump that libpng takes on an error.
 */
#include "engine/window/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace eng {

bool writePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error) {
  // A 2 x 2 image needs 16 bytes; a longer buffer is accepted and the rest ignored. Checking comes
  // before fopen(), which would empty an existing file.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!f) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "libpng not started";
    return false;
  }
  // Points into the caller's pixels without copying. Built before setjmp() so that the jump back
  // does not skip its construction or destruction.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  // With no error handler installed, libpng reports a failure in the calls below by jumping back
  // here with a non-zero result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "writing " + file.string() + " failed";
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Some bytes may still sit in stdio's buffer, so a full disk can show up first at this flush;
  // the deleter ignores what fclose() returns.
  if (std::fflush(f.get()) != 0) {
    error = "writing " + file.string() + " failed";
    return false;
  }
  return true;
}

}  // namespace eng
