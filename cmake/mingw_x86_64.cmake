# Cross-compiles the 64-bit Windows build with mingw-w64.
set(PAIRVEX_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)
