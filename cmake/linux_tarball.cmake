# Makes the static tarball (cmake/linux_packages.cmake): FOLDER under STAGE
# with the program (PROGRAM stripped by STRIP), the man page and the
# README made in BINARY, and the completion, licence and install.sh of
# SOURCE; then OUTPUT, its entries owned by root and in name order.
file(REMOVE_RECURSE ${STAGE})
set(dir ${STAGE}/${FOLDER})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${STRIP} -o ${dir}/pairvex ${PROGRAM} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot strip ${PROGRAM}")
endif()
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(CHMOD ${dir}/pairvex PERMISSIONS ${runnable})
foreach(pair "${BINARY}/pairvex.1:pairvex.1" "${BINARY}/readme_linux.txt:README.txt"
             "${SOURCE}/completion/pairvex.bash:pairvex.bash" "${SOURCE}/doc/copyright:LICENSE"
             "${SOURCE}/doc/install.sh:install.sh")
  string(REGEX REPLACE ":[^:]*$" "" from ${pair})
  string(REGEX REPLACE "^.*:" "" to ${pair})
  configure_file(${from} ${dir}/${to} COPYONLY)
  if(to STREQUAL install.sh)
    file(CHMOD ${dir}/${to} PERMISSIONS ${runnable})
  else()
    file(CHMOD ${dir}/${to} PERMISSIONS ${readable})
  endif()
endforeach()
file(CHMOD ${dir} PERMISSIONS ${runnable})
execute_process(
  COMMAND tar --sort=name --owner=0 --group=0 --numeric-owner -C ${STAGE} -cf - ${FOLDER}
  COMMAND gzip -9 -n
  OUTPUT_FILE ${OUTPUT} RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "cannot make ${OUTPUT}")
endif()
