# Cross-builds for 64-bit Windows with Debian's mingw-w64 toolchain (the
# posix-thread compilers, for std::thread and std::mutex), and runs what it
# built under Wine through scripts/lib/wine-run. Programs link statically, so
# that they run without the toolchain's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARNELL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARNELL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARNELL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARNELL_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUARNELL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# QUARNELL_DYNAMIC_RUNTIME: the toolchain's C++ run-time as DLLs, the one the
# Qt DLLs of the whole program use too (scripts/windows).
if(NOT QUARNELL_DYNAMIC_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run)
