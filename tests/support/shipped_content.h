#pragma once
// The content shipped in content/data, loaded once for the whole test binary.
#include <gtest/gtest.h>

#include "content/content_loader.h"

inline const content::Content& shipped() {
  static const content::Content c = [] {
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    if (!r.ok()) ADD_FAILURE() << r.error;
    return r.content ? *r.content : content::Content{};
  }();
  return c;
}
