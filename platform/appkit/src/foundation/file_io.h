#pragma once
// File helpers shared by NSData, NSString and NSFileHandle: errors with the platform's
// descriptions and a read that never blocks on a pipe.

#include <Foundation/NSError.h>
#include <Foundation/NSURL.h>

#include <string>

namespace foundation {

// "The file “name” couldn’t be <verb>: <strerror>" in NSPOSIXErrorDomain; "The file
// couldn’t be <verb>: <strerror>" when the path has no name that is text.
NSError posixError(int code, const std::string& path, const char* verb);
void fail(NSError* error, int code, const std::string& path, const char* verb);

// The URL's path as the file system takes it, byte for byte. A nil URL names no file: false,
// with ENOENT, never a path of its own (an empty one would mean the current folder).
bool localPath(const NSURL& url, std::string& path, NSError* error, const char* verb);

// Reads a whole regular file (more than limit bytes, when limit > 0, fails with EFBIG).
// Opens without blocking and refuses anything but a regular file (EISDIR for a folder, EINVAL
// for a pipe, device or socket).
bool readRegularFile(const std::string& path, std::string& out, NSError* error,
                     std::size_t limit = 0);

// Writes bytes to path; atomically (temporary file and rename) when atomic.
bool writeFile(const std::string& path, const void* bytes, std::size_t length, bool atomic,
               NSError* error);

} // namespace foundation
