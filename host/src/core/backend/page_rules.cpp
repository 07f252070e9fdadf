#include "core/backend/page_rules.h"

#include <nlohmann/json.hpp>

#include "core/urls/origins.h"

namespace zel {

const char* const kLeavePageText =
    "¿Salir de esta página? Los cambios que no se hayan guardado se perderán.\n\n"
    "Leave this page? Changes that were not saved will be lost.";

bool acceptsPageMessage(std::string_view sourceUrl, std::string_view uiOrigin) {
  return !uiOrigin.empty() && isOnOrigin(sourceUrl, uiOrigin);
}

bool answerScriptDialog(Shell& shell, ScriptDialogKind kind, const std::string& message) {
  switch (kind) {
    case ScriptDialogKind::Alert:
      shell.messageDialog(message);
      return true;
    case ScriptDialogKind::Confirm:
      return shell.confirmDialog(message);
    case ScriptDialogKind::BeforeUnload:
      return shell.confirmDialog(kLeavePageText);
    case ScriptDialogKind::Prompt:
      break;
  }
  return false;
}

std::optional<DropKind> dropNotice(std::string_view message) {
  if (message.find("zelDrop") == std::string_view::npos) return std::nullopt;  // the common case, unparsed
  const nlohmann::json value = nlohmann::json::parse(message, nullptr, false);
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  const auto it = value.find("zelDrop");
  if (it == value.end() || !it->is_string()) return std::nullopt;
  const std::string& kind = it->get_ref<const std::string&>();
  if (kind == "hover") return DropKind::Hover;
  if (kind == "drop") return DropKind::Drop;
  if (kind == "cancelled") return DropKind::Cancelled;
  return std::nullopt;
}

}  // namespace zel
