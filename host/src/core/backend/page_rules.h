#pragma once
// Rules about what the page does that both back ends apply alike: whose
// messages the host takes, how the page's script dialogs are answered
// (leaving the page included), and the drag-and-drop notices of the
// drop script.
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/shell.h"

namespace zel {

// A page message is taken only from a document on the interface's origin:
// a frame or page from elsewhere that reached the channel is ignored.
bool acceptsPageMessage(std::string_view sourceUrl, std::string_view uiOrigin);

enum class ScriptDialogKind { Alert, Confirm, Prompt, BeforeUnload };

// Shows the page's dialog through the shell's own and says whether the page
// gets "yes": alert shows its text; confirm asks it; a page that wants to be
// left (before-unload) asks the user with kLeavePageText, so nothing is lost
// without a word; prompt is declined (the host has no text dialog, and the
// interface never prompts).
bool answerScriptDialog(Shell& shell, ScriptDialogKind kind, const std::string& message);

// The question asked when the page would rather not be left.
extern const char* const kLeavePageText;

// The notices the drop script posts while files are dragged over the page
// ({"zelDrop":"hover"|"drop"|"cancelled"}); nullopt for any other message.
// The dropped files' paths travel beside the message, never in it.
std::optional<DropKind> dropNotice(std::string_view message);

}  // namespace zel
