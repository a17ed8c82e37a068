#pragma once
#include <string>

namespace assetgen {

// Writes PREFIX_play.png, PREFIX_home.png, ...: mock screens of the pack.
bool writePreviews(const std::string& prefix, std::string& error);

}  // namespace assetgen
