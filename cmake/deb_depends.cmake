# Read by cpack for the arm64 package: the C library the program needs is
# the newest GLIBC_ version among the symbols it takes from it, as
# dpkg-shlibdeps would find from the library's symbols file.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_PAIRVEX_OBJDUMP)
  execute_process(COMMAND ${CPACK_PAIRVEX_OBJDUMP} -T ${CPACK_PAIRVEX_PROGRAM}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read the symbols of ${CPACK_PAIRVEX_PROGRAM}")
  endif()
  string(REGEX MATCHALL "GLIBC_[0-9]+\\.[0-9]+(\\.[0-9]+)?" versions "${symbols}")
  set(newest 0)
  foreach(v ${versions})
    string(REPLACE "GLIBC_" "" v ${v})
    if(v VERSION_GREATER newest)
      set(newest ${v})
    endif()
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
endif()
