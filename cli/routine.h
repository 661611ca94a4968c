// One toolkit routine as brixkit offers it: its name, its arguments in the
// routine's order, a way to call it with values taken from a command line,
// and what brixkit tells about it (--list, help, docs/routines.md). One
// table, built from the area files, holds all of it.
//
// Arguments that are controls of the caller's window (a list box to fill, a
// window to show progress in) are not typed by the user: brixkit makes them
// and prints what they hold afterwards.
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

#include "aol/core/wait_limits.h"
#include "platform/types.h"

namespace cli {

using platform::Hwnd;

enum class Kind {
  kString,    // typed as given
  kLong,      // typed in decimal, negative allowed (32 bits)
  kBoolean,   // typed as true or false
  kKeys,      // a list of virtual-key codes, typed as names or numbers: Down,Down,Enter
  kHandle,    // a window handle, typed in hex as brixkit prints one (0x allowed)
  kListBox,   // an empty list box of brixkit's; its entries are printed
  kComboBox,  // an empty combo box of brixkit's; its entries are printed
  kWindow,    // a window of brixkit's whose caption the routine reads and sets
};

// Whether the user types this argument.
constexpr bool Typed(Kind kind) {
  return kind == Kind::kString || kind == Kind::kLong || kind == Kind::kBoolean ||
         kind == Kind::kKeys || kind == Kind::kHandle;
}

// The groups of --list and of docs/routines.md, in the order shown.
enum class Area { kChat, kIm, kMenus, kMail, kAccount, kText, kWindows };

struct Param {
  std::string_view name;
  Kind kind;
  std::string_view about = {};  // a few words: what the value is
};

// Something a routine waits for. Its bound is one of the WaitLimits (which
// --wait sets, every one of them), or a fixed pause of the routine's own.
struct Wait {
  std::string_view what;
  double aol::WaitLimits::*bound = nullptr;
  double fixed = 0;  // seconds, when `bound` is null
};

// What brixkit tells about a routine.
struct About {
  Area area;
  std::string_view summary;    // one line, for --list
  std::string_view details;    // what it does and what it gives back
  std::vector<Wait> waits;     // in the order the routine meets them
  std::string_view no_client;  // what it does when no client runs
};

// An argument's value, and what a routine gave back (nothing, a String, a
// Long, a Boolean or a window handle).
using Value = std::variant<std::string, std::int32_t, bool, Hwnd, std::vector<std::uint32_t>>;
using Result = std::variant<std::monostate, std::string, std::int32_t, bool, Hwnd>;

struct Routine {
  std::string_view name;
  std::vector<Param> params;
  std::string_view result;  // what it gives back: "String", "Long", "Boolean", "window" or ""
  std::function<Result(const std::vector<Value>&)> run;
  About about;
};

namespace detail {

template <class T>
constexpr bool Accepts(Kind kind) {
  if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string>) {
    return kind == Kind::kString;
  }
  if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
    return kind == Kind::kLong;
  }
  if constexpr (std::is_same_v<T, bool>) return kind == Kind::kBoolean;
  if constexpr (std::is_same_v<T, Hwnd>) return kind == Kind::kHandle || !Typed(kind);
  if constexpr (std::is_same_v<T, std::span<const std::uint32_t>>) return kind == Kind::kKeys;
  return false;
}

// What a parameter's value is held in while the routine runs: a text the
// routine takes in and out is a copy of its own, which the routine changes
// and which its result repeats.
template <class A>
using Held =
    std::conditional_t<std::is_same_v<std::decay_t<A>, std::string>, std::string, std::decay_t<A>>;

template <class T>
T Get(const Value& value) {
  if constexpr (std::is_same_v<T, std::string_view>) {
    return std::get<std::string>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::get<std::string>(value);
  } else if constexpr (std::is_same_v<T, std::span<const std::uint32_t>>) {
    return std::get<std::vector<std::uint32_t>>(value);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return std::get<std::int32_t>(value);
  } else {
    return std::get<T>(value);
  }
}

template <class R>
constexpr std::string_view ResultName() {
  if constexpr (std::is_same_v<R, std::string>) return "String";
  if constexpr (std::is_same_v<R, int> || std::is_same_v<R, std::int64_t>) return "Long";
  if constexpr (std::is_same_v<R, bool>) return "Boolean";
  if constexpr (std::is_same_v<R, Hwnd>) return "window";
  return "";
}

template <class R, class... A, std::size_t... I>
Result Call(R (*fn)(A...), const std::vector<Value>& values, std::index_sequence<I...>) {
  std::tuple<Held<A>...> held{Get<Held<A>>(values[I])...};
  if constexpr (std::is_void_v<R>) {
    fn(std::get<I>(held)...);
    return std::monostate{};
  } else if constexpr (std::is_same_v<R, int> || std::is_same_v<R, std::int64_t>) {
    return static_cast<std::int32_t>(fn(std::get<I>(held)...));
  } else {
    return fn(std::get<I>(held)...);
  }
}

}  // namespace detail

// A routine over a function of the toolkit. The table must agree with the
// function's own parameters, one Param per parameter, in order; a mismatch
// is a mistake in the table and stops brixkit at once.
template <class R, class... A>
Routine Define(std::string_view name, std::vector<Param> params, R (*fn)(A...), About about) {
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
                 },
                 std::move(about)};
}

// Every routine brixkit offers, from all the parts of the toolkit.
const std::vector<Routine>& AllRoutines();

// The parts, each in the file of its own area.
std::vector<Routine> CoreRoutines();
std::vector<Routine> ChatRoutines();
std::vector<Routine> MenuRoutines();
std::vector<Routine> MailRoutines();
std::vector<Routine> TextRoutines();
std::vector<Routine> WindowRoutines();

}  // namespace cli
