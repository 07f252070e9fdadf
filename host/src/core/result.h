#pragma once
// The one error shape of the host: an operation that can fail returns a
// Result, holding either its value or an error. Callers decide what to do
// with the error; the texts the page sees travel in it unchanged.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zel {

// Why an operation failed, in words that can be passed on as they are.
struct Error {
  std::string text;
};

template <class T, class E = Error>
class [[nodiscard]] Result {
 public:
  // Implicit on purpose: a function returns its value, or Error{...}.
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : held_(std::in_place_index<1>, std::move(error)) {}
  // An empty success: the value a default-made T holds.
  Result() requires std::is_default_constructible_v<T> : held_(std::in_place_index<0>) {}

  static Result success(T value) { return Result(std::move(value)); }
  static Result failure(std::string text) requires std::is_same_v<E, Error> { return Result(Error{std::move(text)}); }

  bool ok() const { return held_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(held_); }
  const T& value() const& { return std::get<0>(held_); }
  T&& value() && { return std::get<0>(std::move(held_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const E& error() const { return std::get<1>(held_); }

 private:
  std::variant<T, E> held_;
};

// An operation with nothing to return but its success.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}

  static Result success() { return Result(); }
  static Result failure(std::string text) requires std::is_same_v<E, Error> { return Result(Error{std::move(text)}); }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const { return *error_; }

 private:
  std::optional<E> error_;
};

}  // namespace zel
