// The files of the browser side (web/: the pages' script and style, and
// xterm.js from web/node_modules), built into the server so that it serves
// nothing from disk and fetches nothing from elsewhere.
#pragma once

#include <string_view>

namespace trv::serve {

struct WebAsset {
  std::string_view name;  // "page.js", "xterm.js", "index.html"
  std::string_view contentType;
  std::string_view bytes;
};

// The asset of that name, or none.
const WebAsset* webAsset(std::string_view name);

}  // namespace trv::serve
