/*
 * Writes a file under a temporary name and moves it into place, and tests a folder by doing the
 * same with an empty probe. Because the test goes through writeWholeFile, it meets the same
 * obstacles as a real write.
 */
#include "drivers/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace drivers {
namespace {

std::string reason(int err) { return std::generic_category().message(err); }

}  // namespace

bool writeWholeFile(const std::filesystem::path& target, std::string_view text, std::string& error) {
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  // O_TRUNC empties a leftover from an earlier try; O_NOFOLLOW makes the open fail when the
  // temporary name is a symbolic link.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot create " + tmp.string() + ": " + reason(errno);
    return false;
  }
  // The error number comes in by value, before close or unlink can change errno.
  auto fail = [&](const char* what, int err) {
    error = std::string(what) + " " + tmp.string() + ": " + reason(err);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  // write may take only a part: if it accepts 4,096 of 10,000 bytes, the loop goes on with the
  // other 5,904.
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write", n == 0 ? EIO : errno);
    text.remove_prefix(static_cast<size_t>(n));
  }
  int rc = ::close(fd);
  // Cleared before the check so that fail does not close the descriptor a second time.
  fd = -1;
  if (rc != 0) return fail("cannot close", errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    // Kept first, since unlink can overwrite errno.
    int err = errno;
    ::unlink(tmp.c_str());
    error = "cannot rename " + tmp.string() + " to " + target.string() + ": " + reason(err);
    return false;
  }
  return true;
}

bool checkWritableFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(folder, ec)) {
    error = folder.string() + " is not a folder";
    return false;
  }
  std::string why;
  const std::filesystem::path probe = folder / ".insects-write-check";
  if (!writeWholeFile(probe, "", why)) {
    error = "cannot write into the folder " + folder.string() + ": " + why;
    return false;
  }
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace drivers
