# The Windows Installer packages, for administrators who deploy an MSI:
# Pairvex-VERSION-x64.msi (the x86-64 build's program) and
# Pairvex-VERSION-x86.msi (this 32-bit build's), each with the pathedit.exe
# of its architecture, made by msi/make_msi.cmake; then SHA256SUMS of the
# Windows packages beside them: the installer and both MSIs.  Included by
# cmake/packaging.cmake in the 32-bit build, which has the x86-64 build at
# hand (PAIRVEX_WIN64_BUILD) and makes the installer (SETUP).
#   cmake --build build/win32 --target msi
find_program(WIXL wixl)
find_program(MSIBUILD msibuild)
find_program(MSIINFO msiinfo)
find_program(PAIRVEX_STRIP64 x86_64-w64-mingw32-strip)
if(NOT PAIRVEX_WIN64_BUILD)
  add_custom_target(msi COMMAND ${CMAKE_COMMAND} -E echo
    "The MSIs need the x86-64 build: configure with -DPAIRVEX_WIN64_BUILD=DIR" COMMAND false)
elseif(NOT WIXL OR NOT MSIBUILD OR NOT MSIINFO OR NOT PAIRVEX_STRIP64 OR NOT MAKENSIS)
  add_custom_target(msi COMMAND ${CMAKE_COMMAND} -E echo
    "The MSIs need wixl and msibuild (Debian's wixl and msitools), x86_64-w64-mingw32-strip and makensis"
    COMMAND false)
else()
  set(msi_stage ${CMAKE_BINARY_DIR}/msi-stage)
  set(msi_files "")
  foreach(arch x64 x86)
    set(msi Pairvex-${PAIRVEX_SHORT_VERSION}-${arch}.msi)
    list(APPEND msi_files ${msi})
    if(arch STREQUAL x64)
      set(from ${PAIRVEX_WIN64_BUILD})
      set(strip ${PAIRVEX_STRIP64})
      set(pathedit ${PAIRVEX_WIN64_BUILD}/pathedit.exe)
    else()
      set(from ${CMAKE_BINARY_DIR})
      set(strip ${CMAKE_STRIP})
      set(pathedit $<TARGET_FILE:pathedit>)
    endif()
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${msi}
      COMMAND ${CMAKE_COMMAND} -E remove_directory ${msi_stage}/${arch}
      COMMAND ${CMAKE_COMMAND} --install ${from} --prefix ${msi_stage}/${arch} --strip
      COMMAND ${strip} -o ${msi_stage}/${arch}/pathedit.exe ${pathedit}
      COMMAND ${CMAKE_COMMAND} -DARCH=${arch} -DVERSION=${PROJECT_VERSION}
        -DSHORT_VERSION=${PAIRVEX_SHORT_VERSION} -DPUBLISHER=${CPACK_PACKAGE_VENDOR}
        -DUPGRADE_CODE=${PAIRVEX_UPGRADE_CODE} -DPROGRAM=${msi_stage}/${arch}/Pairvex.exe
        -DREADME=${msi_stage}/${arch}/README.txt -DPATHEDIT=${msi_stage}/${arch}/pathedit.exe
        -DOUT=${CMAKE_BINARY_DIR}/${msi} -DWIXL=${WIXL} -DMSIBUILD=${MSIBUILD} -DMSIINFO=${MSIINFO}
        -P ${CMAKE_SOURCE_DIR}/msi/make_msi.cmake
      DEPENDS ${from}/Pairvex.exe ${pathedit} ${CMAKE_BINARY_DIR}/README.txt
        ${CMAKE_SOURCE_DIR}/msi/make_msi.cmake ${CMAKE_SOURCE_DIR}/msi/pairvex.wxs
        ${CMAKE_SOURCE_DIR}/msi/Binary.idt ${CMAKE_SOURCE_DIR}/msi/CustomAction.idt
        ${CMAKE_SOURCE_DIR}/msi/InstallExecuteSequence.idt
      VERBATIM)
  endforeach()
  get_filename_component(setup_name ${SETUP} NAME)
  string(REPLACE ";" " " sums "${setup_name};${msi_files}")
  add_custom_target(msi
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=SHA256SUMS "-DFILES=${sums}" -P ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake
    DEPENDS ${msi_files}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    VERBATIM)
  add_dependencies(msi installer pairvex pathedit)
endif()
