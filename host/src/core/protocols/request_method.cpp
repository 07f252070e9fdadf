#include "core/protocols/request_method.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zel {

std::optional<SchemeResponse> preflightAnswer(const SchemeRequest& request) {
  if (request.method != "OPTIONS") return std::nullopt;
  SchemeResponse r;
  r.status = 204;
  r.headers.emplace_back("Access-Control-Allow-Origin", "*");
  r.headers.emplace_back("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS");
  const auto asked = request.headers.find("access-control-request-headers");
  r.headers.emplace_back("Access-Control-Allow-Headers", asked != request.headers.end() ? asked->second : "range");
  r.headers.emplace_back("Access-Control-Max-Age", "600");
  return r;
}

bool answersWithoutBody(const SchemeRequest& request) { return request.method == "HEAD"; }

std::optional<SchemeResponse> shapeForMethod(const SchemeRequest& request, std::optional<SchemeResponse> response) {
  if (response && answersWithoutBody(request)) {
    // The length a GET would carry, which the body no longer shows.
    bool hasLength = false;
    for (const auto& header : response->headers) hasLength = hasLength || header.first == "Content-Length";
    if (!hasLength) {
      const uint64_t length = response->file ? response->file->length : response->body.size();
      response->headers.emplace_back("Content-Length", std::to_string(length));
    }
    response->body.clear();
    response->file.reset();  // the open file is closed with its last holder
  }
  return response;
}

}  // namespace zel
