# Cross build for 32-bit Windows on x86 with mingw-w64 (i686-w64-mingw32).
#
# The posix thread model variant of the compilers is used: its libstdc++ has
# std::thread/std::mutex, which GoogleTest needs. Every runtime piece
# (libgcc, libstdc++, winpthread) is linked statically, so the DLL and the
# test executables run without any mingw runtime DLL beside them.
#
#   cmake -S . -B build-win32 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VELT_MINGW_TRIPLET i686-w64-mingw32 CACHE STRING "mingw-w64 target triplet")

find_program(VELT_MINGW_CC NAMES ${VELT_MINGW_TRIPLET}-gcc-posix ${VELT_MINGW_TRIPLET}-gcc)
find_program(VELT_MINGW_CXX NAMES ${VELT_MINGW_TRIPLET}-g++-posix ${VELT_MINGW_TRIPLET}-g++)
find_program(VELT_MINGW_RC NAMES ${VELT_MINGW_TRIPLET}-windres)
if(NOT VELT_MINGW_CC OR NOT VELT_MINGW_CXX)
  message(FATAL_ERROR "${VELT_MINGW_TRIPLET} compilers not found; "
    "install g++-mingw-w64-i686 (scripts/install-deps.sh does)")
endif()

set(CMAKE_C_COMPILER ${VELT_MINGW_CC})
set(CMAKE_CXX_COMPILER ${VELT_MINGW_CXX})
if(VELT_MINGW_RC)
  set(CMAKE_RC_COMPILER ${VELT_MINGW_RC})
endif()

# Look for libraries and headers in the target's sysroot only; programs
# (code generators, the emulator) come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VELT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime for executables, DLLs and modules alike.
set(VELT_MINGW_STATIC_LINK "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${VELT_MINGW_STATIC_LINK}")
# No stdcall fixup: an exported name that matches only a decorated stdcall
# symbol is a link error, not a silently different calling convention.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${VELT_MINGW_STATIC_LINK} -Wl,--disable-stdcall-fixup")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${VELT_MINGW_STATIC_LINK}")

# Tests run under wine unless the caller names another emulator.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VELT_WINE NAMES wine)
  if(VELT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELT_WINE})
  endif()
endif()
