#pragma once
// Path arithmetic on '/'-separated POSIX paths held as bytes. NSString's path methods and
// NSURL share it, so a URL whose path is not text is still taken apart byte for byte and never
// read as an empty path.

#include <string>

namespace foundation::paths {

// Without trailing '/' (but "/" itself).
std::string trimmed(std::string path);
std::string lastComponent(const std::string& path);
// "" when the last component has no '.' or only a leading one.
std::string extension(const std::string& path);
std::string deletingExtension(const std::string& path);
// "" for a single relative component, "/" for a child of the root.
std::string deletingLastComponent(const std::string& path);
// component may hold several parts ("Audio/Presets"); leading '/' of it are dropped.
std::string appendingComponent(const std::string& path, const std::string& component);
std::string appendingExtension(const std::string& path, const std::string& extension);
// Removes ".", "..", repeated and trailing '/' (no tilde, no symbolic links).
std::string standardized(const std::string& path);

} // namespace foundation::paths
