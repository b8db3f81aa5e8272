// SPDX-License-Identifier: MIT
// A loop of a fixed count written out as that many steps, each with its
// index a constant. GCC leaves the short loops over a glyph's lines rolled,
// with each line's place and length computed at every step, where a glyph
// of a known shape has them all as constants.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

template <class Each, std::size_t... I>
[[gnu::always_inline]] inline void call_with_indices(Each &each, std::index_sequence<I...>)
{
    (each(std::integral_constant<std::size_t, I>{}), ...);
}

// Calls each(i) for every i in [0, N), i a std::integral_constant.
template <std::size_t N, class Each>
[[gnu::always_inline]] inline void for_each_index(Each &&each)
{
    call_with_indices(each, std::make_index_sequence<N>{});
}
