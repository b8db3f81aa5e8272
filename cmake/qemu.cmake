# SPDX-License-Identifier: MIT
# qemu-user runs the built programs of a Linux cross build: the tests
# through CMake's emulator, and the end-to-end tests through dotasm-qemu
# and dotfont-qemu, which they run in place of the binaries (a program
# under qemu-user starts others natively, so the one it starts must bring
# qemu along).
find_program(QEMU_PROGRAM qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
# The root that qemu-user takes as /, made by tests/make_qemu_root.sh with
# dotfont's libraries.
set(DOTASM_QEMU_LD_PREFIX ${CMAKE_BINARY_DIR}/qemu-root CACHE PATH "Where qemu-user finds the dynamic loader and libraries")
if(NOT EXISTS ${DOTASM_QEMU_LD_PREFIX}/lib)
  message(WARNING "${DOTASM_QEMU_LD_PREFIX} is missing; make it with tests/make_qemu_root.sh ${DOTASM_QEMU_LD_PREFIX}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qemu-run.in ${CMAKE_BINARY_DIR}/qemu-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
foreach(program dotasm dotfont)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/${program}-qemu
    CONTENT "#!/bin/sh\nexec '${CMAKE_BINARY_DIR}/qemu-run' '$<TARGET_FILE:${program}>' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/qemu-run)

# dotfont's libraries for the target, and those they need when linked.
list(APPEND CMAKE_FIND_ROOT_PATH ${DOTASM_QEMU_LD_PREFIX})
set(multiarch_dirs ${DOTASM_QEMU_LD_PREFIX}/lib/${CMAKE_LIBRARY_ARCHITECTURE} ${DOTASM_QEMU_LD_PREFIX}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
string(REPLACE ";" ":" multiarch_dirs "${multiarch_dirs}")
add_link_options(LINKER:-rpath-link,${multiarch_dirs})
