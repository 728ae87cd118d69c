// File URLs.

#include <Foundation/NSError.h>
#include <Foundation/NSURL.h>
#include <Foundation/NSValue.h>

#include "file_io.h"
#include "path_text.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <sys/stat.h>

const NSURLResourceKey NSURLIsDirectoryKey = "NSURLIsDirectoryKey";
const NSURLResourceKey NSURLIsRegularFileKey = "NSURLIsRegularFileKey";
const NSURLResourceKey NSURLIsSymbolicLinkKey = "NSURLIsSymbolicLinkKey";
const NSURLResourceKey NSURLFileSizeKey = "NSURLFileSizeKey";
const NSURLResourceKey NSURLNameKey = "NSURLNameKey";

namespace {

// Paths here are bytes, as the file system takes them; the longest one read back from a URL.
constexpr std::size_t longestPath = std::size_t{1} << 24;

// A file URL for path bytes; nil for no path at all, or for one holding NUL, which no file
// name can hold (Core Foundation would cut the path there and name another file).
NSURL make(const std::string& path, bool isDirectory) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return NSURL();
    }
    const std::string p = foundation::paths::trimmed(path);
    return NSURL::bridgeTransfer(CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(p.data()),
        static_cast<CFIndex>(p.size()), isDirectory));
}

bool looksLikeDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

NSString text(const std::string& bytes) {
    return NSString(std::string_view(bytes)); // nil when the bytes are not UTF-8
}

} // namespace

NSURL NSURL::bridgeTransfer(CFURLRef url) {
    NSURL u;
    u.object_ = url;
    return u;
}

NSURL NSURL::bridge(CFURLRef url) {
    if (url) {
        CFRetain(url);
    }
    return bridgeTransfer(url);
}

NSURL NSURL::cast(const NSHandle& object) {
    if (!object || object.typeID() != CFURLGetTypeID()) {
        return NSURL();
    }
    return bridge(static_cast<CFURLRef>(object.cf()));
}

NSURL NSURL::fileURLWithPath(const NSString& path) {
    const char* bytes = path.fileSystemRepresentation();
    if (!bytes) {
        return NSURL();
    }
    const std::string p = bytes;
    return make(p, p.back() == '/' || looksLikeDirectory(p));
}

NSURL NSURL::fileURLWithPath(const NSString& path, bool isDirectory) {
    const char* bytes = path.fileSystemRepresentation();
    return bytes ? make(bytes, isDirectory) : NSURL();
}

NSURL NSURL::fileURLWithFileSystemRepresentation(const char* path, bool isDirectory,
                                                 const NSURL& relativeToURL) {
    if (!path || !*path) {
        return NSURL();
    }
    const char* base = relativeToURL.fileSystemRepresentation();
    if (path[0] != '/' && base) {
        return make(foundation::paths::appendingComponent(base, path), isDirectory);
    }
    return make(path, isDirectory);
}

NSString NSURL::path() const {
    const char* bytes = fileSystemRepresentation();
    return bytes ? text(bytes) : NSString();
}

NSString NSURL::absoluteString() const {
    return object_ ? NSString::bridge(CFURLGetString(cf())) : NSString();
}

const char* NSURL::fileSystemRepresentation() const {
    if (!object_) {
        return nullptr;
    }
    if (!path_) {
        std::vector<UInt8> buffer(PATH_MAX * 4);
        while (!CFURLGetFileSystemRepresentation(cf(), true, buffer.data(),
                                                 static_cast<CFIndex>(buffer.size()))) {
            if (buffer.size() >= longestPath) {
                return nullptr;
            }
            buffer.resize(buffer.size() * 2);
        }
        path_ = std::make_shared<const std::string>(reinterpret_cast<const char*>(buffer.data()));
    }
    return path_->c_str();
}

bool NSURL::isFileURL() const {
    return static_cast<bool>(object_);
}

bool NSURL::hasDirectoryPath() const {
    return object_ && CFURLHasDirectoryPath(cf());
}

NSString NSURL::lastPathComponent() const {
    const char* bytes = fileSystemRepresentation();
    return bytes ? text(foundation::paths::lastComponent(bytes)) : NSString();
}

NSString NSURL::pathExtension() const {
    const char* bytes = fileSystemRepresentation();
    return bytes ? text(foundation::paths::extension(bytes)) : NSString();
}

NSURL NSURL::URLByAppendingPathComponent(const NSString& component) const {
    const char* bytes = fileSystemRepresentation();
    const char* c = component.fileSystemRepresentation();
    if (!bytes || !c) {
        return NSURL();
    }
    const std::string joined = foundation::paths::appendingComponent(bytes, c);
    return make(joined, std::string_view(c).back() == '/' || looksLikeDirectory(joined));
}

NSURL NSURL::URLByAppendingPathComponent(const NSString& component, bool isDirectory) const {
    const char* bytes = fileSystemRepresentation();
    const char* c = component.fileSystemRepresentation();
    if (!bytes || !c) {
        return NSURL();
    }
    return make(foundation::paths::appendingComponent(bytes, c), isDirectory);
}

NSURL NSURL::URLByAppendingPathExtension(const NSString& extension) const {
    const char* bytes = fileSystemRepresentation();
    const char* e = extension.fileSystemRepresentation();
    if (!bytes || !e) {
        return NSURL();
    }
    return make(foundation::paths::appendingExtension(bytes, e), hasDirectoryPath());
}

NSURL NSURL::URLByDeletingPathExtension() const {
    const char* bytes = fileSystemRepresentation();
    return bytes ? make(foundation::paths::deletingExtension(bytes), hasDirectoryPath()) : NSURL();
}

NSURL NSURL::URLByDeletingLastPathComponent() const {
    const char* bytes = fileSystemRepresentation();
    if (!bytes) {
        return NSURL();
    }
    const std::string parent = foundation::paths::deletingLastComponent(bytes);
    return make(parent.empty() ? std::string(".") : parent, true);
}

NSURL NSURL::URLByStandardizingPath() const {
    const char* bytes = fileSystemRepresentation();
    return bytes ? make(foundation::paths::standardized(bytes), hasDirectoryPath()) : NSURL();
}

bool NSURL::getResourceValue(NSHandle* value, const NSURLResourceKey& key, NSError* error) const {
    if (value) {
        *value = NSHandle();
    }
    std::string p;
    if (!foundation::localPath(*this, p, error, "read")) {
        return false;
    }
    if (key == NSURLNameKey) {
        const NSString name = lastPathComponent();
        if (!name) {
            foundation::fail(error, EILSEQ, p, "read"); // a name that is not text
            return false;
        }
        if (value) {
            *value = name;
        }
        return true;
    }
    struct stat info {};
    if (::lstat(p.c_str(), &info) != 0) {
        foundation::fail(error, errno, p, "read");
        return false;
    }
    NSHandle result;
    if (key == NSURLIsDirectoryKey) {
        result = NSNumber::numberWithBool(S_ISDIR(info.st_mode));
    } else if (key == NSURLIsRegularFileKey) {
        result = NSNumber::numberWithBool(S_ISREG(info.st_mode));
    } else if (key == NSURLIsSymbolicLinkKey) {
        result = NSNumber::numberWithBool(S_ISLNK(info.st_mode));
    } else if (key == NSURLFileSizeKey) {
        if (S_ISREG(info.st_mode)) {
            result = NSNumber::numberWithLongLong(static_cast<long long>(info.st_size));
        }
    }
    if (value) {
        *value = result;
    }
    return true;
}
