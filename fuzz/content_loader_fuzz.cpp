// One content file replaced by any bytes, the others as shipped: the loader never crashes, and a
// failure always names a file. The first byte picks the file, so mutations reach the checks that
// depend on the other files (placements against the catalogues, for instance).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_loader.h"

namespace {

std::vector<content::ContentFile> shipped;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (auto name : content::kContentFiles) {
    std::ifstream in(std::string(INSECTS_DATA_DIR) + "/" + std::string(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "cannot read the shipped %s from %s\n", std::string(name).c_str(), INSECTS_DATA_DIR);
      std::abort();
    }
    shipped.push_back({std::string(name), text.str()});
  }
  if (!content::loadContentFiles(shipped, "data").ok()) {
    std::fprintf(stderr, "the shipped content does not load\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto files = shipped;
  auto& replaced = files[data[0] % files.size()];
  replaced.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  auto result = content::loadContentFiles(files, "data");
  if (!result.ok() && result.error.rfind("data/", 0) != 0) {
    std::fprintf(stderr, "a failure that names no file: %s\n", result.error.c_str());
    std::abort();
  }
  return 0;
}
