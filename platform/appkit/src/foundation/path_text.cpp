// Path arithmetic on bytes.

#include "path_text.h"

#include <vector>

namespace foundation::paths {

std::string trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string lastComponent(const std::string& path) {
    const std::string p = trimmed(path);
    if (p == "/") {
        return p;
    }
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string extension(const std::string& path) {
    const std::string last = lastComponent(path);
    const auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return "";
    }
    return last.substr(dot + 1);
}

std::string deletingExtension(const std::string& path) {
    const std::string p = trimmed(path);
    const auto slash = p.rfind('/');
    const auto dot = p.rfind('.');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= start) {
        return p;
    }
    return p.substr(0, dot);
}

std::string deletingLastComponent(const std::string& path) {
    const std::string p = trimmed(path);
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string appendingComponent(const std::string& path, const std::string& component) {
    std::string p = path;
    std::string c = component;
    while (!c.empty() && c.front() == '/') {
        c.erase(c.begin());
    }
    if (p.empty()) {
        return trimmed(c);
    }
    if (p.back() != '/') {
        p.push_back('/');
    }
    return trimmed(p + c);
}

std::string appendingExtension(const std::string& path, const std::string& extension) {
    return trimmed(path) + "." + extension;
}

std::string standardized(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        const auto slash = path.find('/', i);
        const std::string part =
            path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos) {
            break;
        }
        i = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            out.push_back('/');
        }
        out += parts[k];
    }
    return out;
}

} // namespace foundation::paths
