# The Linux packages, each beside the other in the build folder, made by
# the "packages" target (scripts/build.sh runs it in each Linux build):
#   pairvex_VERSION_ARCH.deb           the .deb, by cpack, as before
#   pairvex-VERSION-1.ARCH.rpm         the same dynamically linked program,
#                                      by rpmbuild (doc/pairvex.spec.in)
#   pairvex-SHORT-linux-ARCH.tar.gz    the statically linked program
#                                      (pairvex_static), for any
#                                      distribution, with doc/install.sh
#   SHA256SUMS                         the checksums of the three
#   cmake --build build/linux --target packages
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(PAIRVEX_DEB_ARCH arm64)
  set(PAIRVEX_RPM_ARCH aarch64)
else()
  set(PAIRVEX_DEB_ARCH amd64)
  set(PAIRVEX_RPM_ARCH x86_64)
endif()
set(deb_name pairvex_${PROJECT_VERSION}_${PAIRVEX_DEB_ARCH}.deb)
set(rpm_name pairvex-${PROJECT_VERSION}-1.${PAIRVEX_RPM_ARCH}.rpm)
set(tarball_folder pairvex-${PAIRVEX_SHORT_VERSION}-linux-${PAIRVEX_DEB_ARCH})
set(tarball_name ${tarball_folder}.tar.gz)

# The tarball: the static program stripped, the man page, the completion,
# the Linux README, the licence and install.sh, in one folder.
configure_file(doc/readme_linux.txt.in readme_linux.txt @ONLY)
add_custom_command(OUTPUT ${tarball_name}
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${tarball_folder} -DSTAGE=${CMAKE_BINARY_DIR}/tarball-stage
    -DSTRIP=${CMAKE_STRIP} -DPROGRAM=$<TARGET_FILE:pairvex_static> -DSOURCE=${CMAKE_SOURCE_DIR}
    -DBINARY=${CMAKE_BINARY_DIR} -DOUTPUT=${CMAKE_BINARY_DIR}/${tarball_name}
    -P ${CMAKE_CURRENT_LIST_DIR}/linux_tarball.cmake
  DEPENDS pairvex_static ${CMAKE_BINARY_DIR}/pairvex.1 ${CMAKE_BINARY_DIR}/readme_linux.txt
    ${CMAKE_SOURCE_DIR}/doc/install.sh ${CMAKE_SOURCE_DIR}/doc/copyright
    ${CMAKE_SOURCE_DIR}/completion/pairvex.bash ${CMAKE_CURRENT_LIST_DIR}/linux_tarball.cmake
  VERBATIM)

# The RPM, from a stage of the files the .deb holds, the program stripped.
set(RPM_STAGE ${CMAKE_BINARY_DIR}/rpm-stage)
configure_file(doc/pairvex.spec.in pairvex.spec @ONLY)
find_program(RPMBUILD rpmbuild)
if(RPMBUILD)
  set(rpmbuild ${RPMBUILD})
else()
  set(rpmbuild ${CMAKE_COMMAND} -E echo "The RPM needs rpmbuild (Debian's rpm package)" COMMAND false)
endif()
add_custom_command(OUTPUT ${rpm_name}
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${RPM_STAGE} ${CMAKE_BINARY_DIR}/rpmbuild
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RPM_STAGE}
  COMMAND ${CMAKE_STRIP} -o ${RPM_STAGE}/pairvex $<TARGET_FILE:pairvex>
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/pairvex.1.gz ${RPM_STAGE}/pairvex.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/completion/pairvex.bash ${RPM_STAGE}/pairvex.bash
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/doc/copyright ${RPM_STAGE}/LICENSE
  # gzip, which every rpm reads; no build-id links, debug package or
  # post-install scripts of rpm's own.
  COMMAND ${rpmbuild} -bb --quiet --target ${PAIRVEX_RPM_ARCH}
    --define "_topdir ${CMAKE_BINARY_DIR}/rpmbuild" --define "_rpmdir ${CMAKE_BINARY_DIR}"
    --define "_build_name_fmt %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm"
    --define "_binary_payload w9.gzdio" ${CMAKE_BINARY_DIR}/pairvex.spec
  DEPENDS pairvex ${CMAKE_BINARY_DIR}/pairvex.1.gz ${CMAKE_BINARY_DIR}/pairvex.spec
    ${CMAKE_SOURCE_DIR}/completion/pairvex.bash ${CMAKE_SOURCE_DIR}/doc/copyright
  VERBATIM)

# The .deb is made afresh every time (cpack keeps no record of its
# inputs), then the checksums of all three.
add_custom_target(packages
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=SHA256SUMS -DDEB=${deb_name} -DRPM=${rpm_name} -DTARBALL=${tarball_name}
    -P ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake
  DEPENDS ${CMAKE_BINARY_DIR}/${rpm_name} ${CMAKE_BINARY_DIR}/${tarball_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_dependencies(packages pairvex manpage changelog_gz)
