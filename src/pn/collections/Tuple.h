// Small records of two or three named items (Item1, Item2, Item3), built from all items in order.
#pragma once

#include <utility>

namespace PN::Collections {

template <typename... Ts>
struct Tuple;

template <typename T1, typename T2>
struct Tuple<T1, T2> {
  T1 Item1{};
  T2 Item2{};

  Tuple() = default;
  Tuple(T1 item1, T2 item2) : Item1(std::move(item1)), Item2(std::move(item2)) {}

  bool operator==(const Tuple&) const = default;
};

template <typename T1, typename T2, typename T3>
struct Tuple<T1, T2, T3> {
  T1 Item1{};
  T2 Item2{};
  T3 Item3{};

  Tuple() = default;
  Tuple(T1 item1, T2 item2, T3 item3)
      : Item1(std::move(item1)), Item2(std::move(item2)), Item3(std::move(item3)) {}

  bool operator==(const Tuple&) const = default;
};

template <typename T1, typename T2>
Tuple(T1, T2) -> Tuple<T1, T2>;
template <typename T1, typename T2, typename T3>
Tuple(T1, T2, T3) -> Tuple<T1, T2, T3>;

}  // namespace PN::Collections
