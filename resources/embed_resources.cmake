# Turns the ICON lines of a resource script into a C++ table of identifier -> file bytes.
# cmake -DSCRIPT=lumaveth.rc -DOUTPUT=resource_table.cpp [-DICONS=OFF] -P embed_resources.cmake
# (ICONS=OFF: a table without the icons, for a build that shows none.)
# Files named in the script are relative to the script's folder, as the resource compiler takes them.
get_filename_component(folder ${SCRIPT} DIRECTORY)
if(NOT DEFINED ICONS)
  set(ICONS ON)
endif()
file(STRINGS ${SCRIPT} lines)
set(arrays "")
set(entries "")
set(count 0)
foreach(line IN LISTS lines)
  if(ICONS AND line MATCHES "^[ \t]*([0-9]+)[ \t]+ICON[ \t]+([A-Z]+[ \t]+)*\"([^\"]+)\"")
    set(id ${CMAKE_MATCH_1})
    set(file ${folder}/${CMAKE_MATCH_3})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${SCRIPT}: icon ${id}: ${file} is missing")
    endif()
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char icon${id}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "    {${id}, icon${id}, sizeof(icon${id})},\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  set(entries "    {0, nullptr, 0},\n")
endif()
file(WRITE ${OUTPUT} "// Generated from ${SCRIPT}; do not edit.
#include \"resources/module_resources.h\"

namespace resources {

namespace {

${arrays}
}  // namespace

extern const IconResource moduleIcons[] = {
${entries}};
extern const std::size_t moduleIconCount = ${count};

}  // namespace resources
")
