#pragma once
// The home folder a user names with --home, under which the editor keeps its user presets
// (Library/Audio/Presets/...). The platform names folders with its strings, so a name that is
// not UTF-8 could hold no preset: it is refused before the editor opens.

#include <string>

namespace kelvohost {

// Makes folder the home folder of this process (HOME), read on every use of the presets.
// Throws InputError when the folder's name is not UTF-8. [main thread]
void useHomeFolder(const std::string& folder);

} // namespace kelvohost
