# SPDX-License-Identifier: MIT
# A file's bytes as the lines of a C++ string literal, 32 bytes a line,
# each byte as \xNN: for the files that programs carry built in.
function(bytes_literal path variable)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" length)
  set(lines "    \"\"\n")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 64 piece)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" piece "${piece}")
    string(APPEND lines "    \"${piece}\"\n")
    math(EXPR at "${at} + 64")
  endwhile()
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()
