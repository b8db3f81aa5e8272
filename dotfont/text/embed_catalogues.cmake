# SPDX-License-Identifier: MIT
# Writes OUTPUT, a C++ file holding the compiled catalogues as string
# literals and the table built_in_catalogues() gives:
# cmake -DOUTPUT=... -DLANGUAGES="ja" -DCATALOGUES="ja.mo" -P.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/bytes_literal.cmake)
set(literals "")
set(table "")
set(index 0)
foreach(language path IN ZIP_LISTS LANGUAGES CATALOGUES)
  bytes_literal(${path} lines)
  file(SIZE ${path} size)
  string(APPEND literals "constexpr char catalogue_${index}[] =\n${lines};\n")
  string(APPEND table "    built_in_catalogue{\"${language}\", {catalogue_${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// SPDX-License-Identifier: MIT
// Made by dotfont/text/embed_catalogues.cmake from po/*.po.
#include \"text/built_in_catalogues.h\"

#include <array>

namespace {

${literals}
constexpr std::array<built_in_catalogue, ${index}> catalogues = {
${table}};

} // namespace

std::span<const built_in_catalogue> built_in_catalogues()
{
    return catalogues;
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
