# Writes OUTPUT as sha256sum writes it ("HASH  NAME" lines, which
# sha256sum -c reads): the checksums of DEB, RPM and TARBALL, files of the
# current folder; or of FILES, names separated by spaces.
set(lines "")
separate_arguments(FILES)
foreach(name ${DEB} ${RPM} ${TARBALL} ${FILES})
  if(NOT EXISTS ${name})
    message(FATAL_ERROR "no ${name} to list in ${OUTPUT}")
  endif()
  file(SHA256 ${name} hash)
  string(APPEND lines "${hash}  ${name}\n")
endforeach()
file(WRITE ${OUTPUT} "${lines}")
