#pragma once
// The content shipped in content/data: loaded once for the whole test binary, and as files a test
// can change one of before loading them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"

inline const content::Content& shipped() {
  static const content::Content c = [] {
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    if (!r.ok()) ADD_FAILURE() << r.error;
    return r.content ? *r.content : content::Content{};
  }();
  return c;
}

inline std::string shippedText(std::string_view name) {
  std::ifstream in(std::filesystem::path(INSECTS_DATA_DIR) / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline nlohmann::json shippedJson(std::string_view name) { return nlohmann::json::parse(shippedText(name)); }

// Every shipped file in the loader's order, as read from the data folder.
inline std::vector<content::ContentFile> shippedFiles() {
  std::vector<content::ContentFile> files;
  for (auto name : content::kContentFiles) files.push_back({std::string(name), shippedText(name)});
  return files;
}

// The shipped files with one of them replaced by `text`.
inline std::vector<content::ContentFile> shippedFilesWith(std::string_view file, const std::string& text) {
  auto files = shippedFiles();
  for (auto& f : files)
    if (f.name == file) f.text = text;
  return files;
}

// The shipped files with one of them changed as a designer might have got it wrong.
inline std::vector<content::ContentFile> shippedFilesEdited(std::string_view file,
                                                             const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json j = shippedJson(file);
  edit(j);
  return shippedFilesWith(file, j.dump(2));
}
