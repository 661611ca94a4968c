// One toolkit routine as brixkit offers it: its name, its arguments in the
// routine's order, and a way to call it with values taken from a command
// line. Arguments that are controls of the caller's window (a list box to
// fill, a window to show progress in) are not typed by the user: brixkit
// makes them and prints what they hold afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/types.h"

namespace cli {

using platform::Hwnd;

enum class Kind {
  kString,    // typed as given
  kLong,      // typed in decimal, negative allowed (32 bits)
  kBoolean,   // typed as true or false
  kKeys,      // a list of virtual-key codes, typed as names or numbers: Down,Down,Enter
  kListBox,   // an empty list box of brixkit's; its entries are printed
  kComboBox,  // an empty combo box of brixkit's; its entries are printed
  kWindow,    // a window of brixkit's whose caption the routine reads and sets
};

// Whether the user types this argument.
constexpr bool Typed(Kind kind) {
  return kind == Kind::kString || kind == Kind::kLong || kind == Kind::kBoolean ||
         kind == Kind::kKeys;
}

struct Param {
  std::string_view name;
  Kind kind;
};

// An argument's value, and what a routine gave back (nothing, a String, a
// Long, a Boolean or a window handle).
using Value = std::variant<std::string, std::int32_t, bool, Hwnd, std::vector<std::uint32_t>>;
using Result = std::variant<std::monostate, std::string, std::int32_t, bool, Hwnd>;

struct Routine {
  std::string_view name;
  std::vector<Param> params;
  std::string_view result;  // what it gives back, for the list: "String", ... or ""
  std::function<Result(const std::vector<Value>&)> run;
};

namespace detail {

template <class T>
constexpr bool Accepts(Kind kind) {
  if constexpr (std::is_same_v<T, std::string_view>) return kind == Kind::kString;
  if constexpr (std::is_same_v<T, std::int32_t>) return kind == Kind::kLong;
  if constexpr (std::is_same_v<T, bool>) return kind == Kind::kBoolean;
  if constexpr (std::is_same_v<T, Hwnd>) return !Typed(kind);
  if constexpr (std::is_same_v<T, std::span<const std::uint32_t>>) return kind == Kind::kKeys;
  return false;
}

template <class T>
T Get(const Value& value) {
  if constexpr (std::is_same_v<T, std::string_view>) {
    return std::get<std::string>(value);
  } else if constexpr (std::is_same_v<T, std::span<const std::uint32_t>>) {
    return std::get<std::vector<std::uint32_t>>(value);
  } else {
    return std::get<T>(value);
  }
}

template <class R>
constexpr std::string_view ResultName() {
  if constexpr (std::is_same_v<R, std::string>) return "String";
  if constexpr (std::is_same_v<R, int>) return "Long";
  if constexpr (std::is_same_v<R, bool>) return "Boolean";
  if constexpr (std::is_same_v<R, Hwnd>) return "window";
  return "";
}

template <class R, class... A, std::size_t... I>
Result Call(R (*fn)(A...), const std::vector<Value>& values, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    fn(Get<A>(values[I])...);
    return std::monostate{};
  } else if constexpr (std::is_same_v<R, int>) {
    return static_cast<std::int32_t>(fn(Get<A>(values[I])...));
  } else {
    return fn(Get<A>(values[I])...);
  }
}

}  // namespace detail

// A routine over a function of the toolkit. The table must agree with the
// function's own parameters, one Param per parameter, in order; a mismatch
// is a mistake in the table and stops brixkit at once.
template <class R, class... A>
Routine Define(std::string_view name, std::vector<Param> params, R (*fn)(A...)) {
  constexpr std::size_t n = sizeof...(A);
  bool agrees = params.size() == n;
  if (agrees) {
    std::size_t k = 0;
    ((agrees = agrees && detail::Accepts<std::decay_t<A>>(params[k++].kind)), ...);
  }
  if (!agrees) throw std::logic_error("brixkit's table does not match " + std::string(name));
  return Routine{name, std::move(params), detail::ResultName<R>(),
                 [fn](const std::vector<Value>& values) {
                   return detail::Call(fn, values, std::index_sequence_for<A...>{});
                 }};
}

// Every routine brixkit offers, from all the parts of the toolkit.
const std::vector<Routine>& AllRoutines();

// The parts, each in the file of its own area.
std::vector<Routine> CoreRoutines();
std::vector<Routine> ChatRoutines();
std::vector<Routine> MenuRoutines();
std::vector<Routine> MailRoutines();

}  // namespace cli
