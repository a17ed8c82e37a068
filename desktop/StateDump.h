#pragma once
// The runner's state dump: one JSON document with
//   "time"     game seconds and frames run
//   "scenes"   the scene stack, bottom first: each scene's screen class name
//   "globals"  every game global (DescribeGameState) and "display", the display globals
//   "store"    every key of the user-default store with its value (typed)
//   "nodes"    the running scene's node tree: type, class, name, tag, z, what the
//              node describes (image / frame / text ...), world position, size,
//              scale, rotation, opacity, visible, children
#include <string>

#include "engine/core/Node.h"

namespace desktop {

// The class name of a node's dynamic type, demangled, without an anonymous
// namespace prefix.
std::string className(const engine::Node* node);
// The screen a scene shows: the class of its first child that is not an
// engine class, else the scene's own class.
std::string screenName(const engine::Node* scene);

std::string buildStateDump(double gameSeconds, unsigned long long frames);
// Writes the dump (creating parent folders); false (logged) on failure.
bool writeStateDump(const std::string& path, double gameSeconds, unsigned long long frames);

}  // namespace desktop
