// SPDX-License-Identifier: MIT
// The sheet's labels in a font of their own, drawn here as the font sources
// are drawn: every printable ASCII character, three dots wide and five high,
// so that a label can be read whatever font the sheet shows.
#include "picture/label_font.h"

#include <string_view>

namespace {

// Six bands of sixteen characters, from ' ' (0x20) to 0x7F, which stays
// blank: '#' a dot, '.' none, a space between characters and an empty line
// between bands.
constexpr std::string_view drawing = R"(
... .#. #.# #.# .## #.# .#. .#. ..# #.. ... ... ... ... ... ..#
... .#. #.# ### ##. ..# #.# .#. .#. .#. #.# .#. ... ... ... ..#
... .#. ... #.# .#. .#. .#. ... .#. .#. .#. ### ... ### ... .#.
... ... ... ### .## #.. #.# ... .#. .#. #.# .#. .#. ... ... #..
... .#. ... #.# ##. #.# .## ... ..# #.. ... ... #.. ... .#. #..

.#. .#. ##. ##. #.# ### .## ### ### ### ... ... ..# ... #.. ##.
#.# ##. ..# ..# #.# #.. #.. ..# #.# #.# .#. .#. .#. ### .#. ..#
#.# .#. .#. .#. ### ##. ### .#. ### ### ... ... #.. ... ..# .#.
#.# .#. #.. ..# ..# ..# #.# .#. #.# ..# .#. .#. .#. ### .#. ...
.#. ### ### ##. ..# ##. ### .#. ### ##. ... #.. ..# ... #.. .#.

.#. .#. ##. .## ##. ### ### .## #.# ### ..# #.# #.. #.# ##. ###
#.# #.# #.# #.. #.# #.. #.. #.. #.# .#. ..# #.# #.. ### #.# #.#
### ### ##. #.. #.# ##. ##. #.# ### .#. ..# ##. #.. ### #.# #.#
#.. #.# #.# #.. #.# #.. #.. #.# #.# .#. #.# #.# #.. #.# #.# #.#
.## #.# ##. .## ##. ### #.. .## #.# ### .#. #.# ### #.# #.# ###

##. .#. ##. .## ### #.# #.# #.# #.# #.# ### ##. #.. .## .#. ...
#.# #.# #.# #.. .#. #.# #.# #.# #.# #.# ..# #.. #.. ..# #.# ...
##. #.# ##. .#. .#. #.# #.# ### .#. .#. .#. #.. .#. ..# ... ...
#.. ##. #.# ..# .#. #.# #.# ### #.# .#. #.. #.. ..# ..# ... ...
#.. .## #.# ##. .#. ### .#. #.# #.# .#. ### ##. ..# .## ... ###

#.. ... #.. ... ..# ... ..# ... #.. .#. ..# #.. ##. ... ... ...
.#. ##. ##. .## .## .#. .#. .## ##. ... ... #.# .#. ##. ##. .#.
... .## #.# #.. #.# ### ### #.# #.# ##. ..# ##. .#. ### #.# #.#
... #.# #.# #.. #.# #.. .#. .## #.# .#. #.# ##. .#. #.# #.# #.#
... .## ##. .## .## .## .#. ##. #.# ### .#. #.# ### #.# #.# .#.

... ... ... ... .#. ... ... ... ... ... ... .## .#. ##. ... ...
##. .## #.# .## ### #.# #.# #.# #.# #.# ### .#. .#. .#. #.. ...
#.# #.# ##. #.. .#. #.# #.# #.# .#. #.# .#. ##. .#. .## ### ...
##. .## #.. ..# .#. #.# #.# ### #.# .## #.. .#. .#. .#. ..# ...
#.. ..# #.. ##. ..# .## .#. #.# #.# ##. ### .## .#. ##. ... ...
)";

constexpr int characters_per_band = 16;
constexpr std::size_t line_length = characters_per_band * (label_width + 1); // the last space is the line feed
constexpr std::size_t band_length = label_height * line_length + 1;          // and an empty line

} // namespace

bool label_dot(char c, int x, int y)
{
    unsigned index = static_cast<unsigned char>(c) - 0x20u;
    if (index > 0x7Eu - 0x20u)
        index = '?' - 0x20u;
    std::size_t band = index / characters_per_band, column = index % characters_per_band;
    std::size_t at = 1 + band * band_length + static_cast<std::size_t>(y) * line_length + column * (label_width + 1) +
                     static_cast<std::size_t>(x);
    return drawing[at] == '#';
}
