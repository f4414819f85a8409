# Cross-compiles the 32-bit Windows build with mingw-w64.
set(PAIRVEX_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_common.cmake)
