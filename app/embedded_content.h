#pragma once
// The shipped content files, compiled into the program.
#include <vector>

#include "content/content_loader.h"

namespace insects_app {

[[nodiscard]] std::vector<content::ContentFile> embeddedContent();

}  // namespace insects_app
