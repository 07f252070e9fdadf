#pragma once
// Where the user's standard folders are when the desktop does not say: an
// account without a user-dirs configuration gets the usual folder names below
// its home folder. The folders need not exist; a caller that lists a missing
// one simply finds nothing there.
#include <optional>
#include <string>

#include "core/shell/shell.h"

namespace zel {

// The configured folder when there is one (not empty), otherwise the default
// below home. Home itself has no default: without a home folder there is none.
std::optional<std::string> standardFolderOrDefault(SpecialDir which, const char* configured, const char* home);

}  // namespace zel
