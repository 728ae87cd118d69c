#include "home_folder.h"

#include "host_error.h"

#include <Foundation/NSString.h>

#include <cstdlib>
#include <string_view>

namespace kelvohost {

void useHomeFolder(const std::string& folder) {
    if (!NSString(std::string_view(folder))) {
        throw InputError("--home " + folder + ": the folder's name is not valid UTF-8");
    }
    setenv("HOME", folder.c_str(), 1);
}

} // namespace kelvohost
