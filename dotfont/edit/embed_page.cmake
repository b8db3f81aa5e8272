# SPDX-License-Identifier: MIT
# Writes OUTPUT, a C++ file holding the page's files as string literals
# and the table page_files() gives: cmake -DOUTPUT=... -DFILES="a;b" -P.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/bytes_literal.cmake)
set(literals "")
set(table "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME)
  get_filename_component(extension ${path} LAST_EXT)
  if(extension STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(extension STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  elseif(extension STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  else()
    message(FATAL_ERROR "${path}: no content type for ${extension}")
  endif()
  bytes_literal(${path} lines)
  file(SIZE ${path} size)
  string(APPEND literals "constexpr char file_${index}[] =\n${lines};\n")
  string(APPEND table "    {\"${name}\", \"${type}\", {file_${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// SPDX-License-Identifier: MIT
// Made by dotfont/edit/embed_page.cmake from the files of dotfont/edit/page.
#include \"edit/page_files.h\"

#include <array>

namespace {

${literals}
constexpr std::array<page_file, ${index}> files = {{
${table}}};

} // namespace

std::span<const page_file> page_files()
{
    return files;
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
