#pragma once
// Writes RGBA pixels (rows from the top) as a PNG file through libpng.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// False with `error` set when the file cannot be written.
bool writePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace eng
