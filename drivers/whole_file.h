#pragma once
// Files a driver leaves behind (pictures) are written whole or not at all: the text goes to a
// temporary name beside the target and is renamed over it only once all of it is written.
#include <filesystem>
#include <string>
#include <string_view>

namespace drivers {

// False with `error` naming the file and the system's reason; nothing is left behind then.
bool writeWholeFile(const std::filesystem::path& target, std::string_view text, std::string& error);

// Whether files can be written into `folder` (created when missing): a probe file is written
// and removed. False with `error` naming the folder and the reason.
bool checkWritableFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace drivers
