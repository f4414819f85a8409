# Installing and packaging: on Linux the program, its man page and its bash
# completion, as a Debian package (and as an RPM and a static tarball:
# cmake/linux_packages.cmake); on Windows a zip of Pairvex.exe and a
# README with CRLF line ends, and an installer of both Windows programs.
include(GNUInstallDirs)
set(CPACK_PACKAGE_NAME pairvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pairvex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two files by date, time or size for scripts")
if(WIN32)
  install(TARGETS pairvex RUNTIME DESTINATION .)
  # The README with the version filled in and CRLF line ends.
  file(READ doc/readme_windows.txt.in readme)
  string(CONFIGURE "${readme}" readme @ONLY)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  file(WRITE ${CMAKE_BINARY_DIR}/README.txt "${readme}")
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME Pairvex-${PAIRVEX_SHORT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME Pairvex-${PAIRVEX_SHORT_VERSION}-win32)
  endif()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer (installer/pairvex.nsi), a 32-bit program that carries
  # both programs: made in the 32-bit build from its own install and the
  # x86-64 build's (PAIRVEX_WIN64_BUILD), each stripped as in its zip, and
  # the 32-bit build's pathedit.exe, stripped too, which edits Path.
  #   cmake --build build/win32 --target installer
  # The MSIs' UpgradeCode, the same for every version and both
  # architectures (cmake/windows_msi.cmake); the installer refuses to
  # install for all users beside an MSI of it.
  set(PAIRVEX_UPGRADE_CODE 6C80FF13-5AC0-4A93-9B7E-FE7A5C81951C)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(PAIRVEX_WIN64_BUILD "" CACHE PATH "The x86-64 build whose program the installer carries")
    find_program(MAKENSIS makensis)
    set(setup ${CMAKE_BINARY_DIR}/Pairvex-${PAIRVEX_SHORT_VERSION}-setup.exe)
    set(stage ${CMAKE_BINARY_DIR}/installer-stage)
    if(NOT PAIRVEX_WIN64_BUILD)
      add_custom_target(installer COMMAND ${CMAKE_COMMAND} -E echo
        "The installer needs the x86-64 build: configure with -DPAIRVEX_WIN64_BUILD=DIR" COMMAND false)
    elseif(NOT MAKENSIS)
      add_custom_target(installer COMMAND ${CMAKE_COMMAND} -E echo
        "The installer needs makensis (Debian's nsis package)" COMMAND false)
    else()
      add_custom_command(OUTPUT ${setup}
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${stage}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage}/x86 --strip
        COMMAND ${CMAKE_COMMAND} --install ${PAIRVEX_WIN64_BUILD} --prefix ${stage}/x64 --strip
        COMMAND ${CMAKE_STRIP} -o ${stage}/pathedit.exe $<TARGET_FILE:pathedit>
        COMMAND ${MAKENSIS} -V2 -WX -DVERSION=${PAIRVEX_SHORT_VERSION} -DFILE_VERSION=${PROJECT_VERSION}.0
          -DPUBLISHER=${CPACK_PACKAGE_VENDOR} -DSTAGE=${stage} -DPATHEDIT=${stage}/pathedit.exe
          -DMSI_UPGRADE_CODE=${PAIRVEX_UPGRADE_CODE} -DOUTFILE=${setup} ${CMAKE_SOURCE_DIR}/installer/pairvex.nsi
        DEPENDS pairvex pathedit ${PAIRVEX_WIN64_BUILD}/Pairvex.exe ${CMAKE_BINARY_DIR}/README.txt
          ${CMAKE_SOURCE_DIR}/installer/pairvex.nsi ${CMAKE_SOURCE_DIR}/installer/path.nsh
          ${CMAKE_SOURCE_DIR}/installer/msi_present.nsh
        VERBATIM)
      add_custom_target(installer DEPENDS ${setup})
    endif()
    set(SETUP ${setup})
    include(${CMAKE_CURRENT_LIST_DIR}/windows_msi.cmake)
  endif()
else()
  install(TARGETS pairvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(doc/pairvex.1.in pairvex.1 @ONLY)
  add_custom_command(OUTPUT pairvex.1.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/pairvex.1 > pairvex.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/pairvex.1)
  add_custom_target(manpage ALL DEPENDS pairvex.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/pairvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES completion/pairvex.bash DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
    RENAME pairvex)
  # Debian's documentation files: the copyright and a compressed changelog.
  configure_file(doc/changelog.in changelog @ONLY)
  add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/changelog > changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/changelog)
  add_custom_target(changelog_gz ALL DEPENDS changelog.gz)
  install(FILES doc/copyright ${CMAKE_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pairvex)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pairvex developers <pairvex@example.org>")
  set(CPACK_PACKAGE_DESCRIPTION "Pairvex compares two files by one attribute: last-write date, time of day,
date and time, size, or size together with date and time.  It tells which
of the two is greater as a digit or a sentence on standard output and as
its exit code, so that shell scripts can test the verdict directly.")
  if(CMAKE_CROSSCOMPILING)
    # A package for arm64: dpkg-shlibdeps cannot read a program of another
    # architecture, so its C library dependency comes from the versions of
    # the C library's symbols that the program takes (cmake/deb_depends.cmake,
    # at packaging time).
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    set(CPACK_PAIRVEX_OBJDUMP ${CMAKE_OBJDUMP})
    set(CPACK_PAIRVEX_PROGRAM ${CMAKE_BINARY_DIR}/${PAIRVEX_NAME})
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/deb_depends.cmake)
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Beside the .deb: the RPM and the static tarball, and their checksums.
  if(TARGET pairvex_static)
    include(${CMAKE_CURRENT_LIST_DIR}/linux_packages.cmake)
  endif()
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
