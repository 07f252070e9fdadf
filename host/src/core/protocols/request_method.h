#pragma once
// What the request's method changes in a scheme's answer, the same on every
// back end: a HEAD request gets the answer a GET would get without its body,
// and a CORS preflight (OPTIONS) is answered by the host itself, allowing
// the methods and request headers the page's fetches use, so that a worker's
// range request to the local file protocol is not refused before it is sent.
// Every other method is answered as a GET.
#include <optional>

#include "core/shell/shell.h"

namespace zel {

// The answer to an OPTIONS request, or nullopt for any other method (the
// scheme's handler answers those).
std::optional<SchemeResponse> preflightAnswer(const SchemeRequest& request);

// Whether the answer to `request` is sent without a body.
bool answersWithoutBody(const SchemeRequest& request);

// The handler's answer as it goes out for the request's method.
std::optional<SchemeResponse> shapeForMethod(const SchemeRequest& request, std::optional<SchemeResponse> response);

}  // namespace zel
