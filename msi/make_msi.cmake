# Makes one Windows Installer package of Pairvex, OUT, for ARCH (x64 or
# x86): wixl builds it from msi/pairvex.wxs, then msibuild puts in what
# wixl cannot, each table whole from this folder's .idt files:
#   Binary.idt                 pathedit.exe (PATHEDIT, of the package's
#                              architecture), which the custom actions run
#   CustomAction.idt           the custom actions:
#     SetInstallLocation       (51) the installed apps' InstallLocation
#     AddFolderToPath          (3074: a program of the Binary table, deferred,
#                              in the system's context) adds the folder to
#                              the machine's Path unless an entry names it,
#                              and records what it added (Software\Pairvex)
#     UndoAddFolderToPath      (3330: the same, and run only on rollback)
#                              takes off what the record says was added
#     RemoveFolderFromPath     (3074) the uninstall's: the same
#   InstallExecuteSequence.idt every action of the install, in its order:
#                              the older version removed before anything
#                              is installed (RemoveExistingProducts after
#                              InstallValidate), the Path entry added first
#                              of all the changes (so that a Path that
#                              cannot take it refuses the install before
#                              anything changed), with its rollback before
#                              it, and taken off last of the uninstall's
#                              changes.
# Each table is then read back from the package (msiinfo export) and must
# be the file, row for row: msibuild does not report a failed import.
#
#   cmake -DARCH=x64 -DVERSION=1.0.0 -DSHORT_VERSION=1.00 -DPUBLISHER=...
#         -DUPGRADE_CODE=GUID -DPROGRAM=Pairvex.exe -DREADME=README.txt
#         -DPATHEDIT=pathedit.exe -DOUT=Pairvex-1.00-x64.msi
#         [-DWIXL=wixl -DMSIBUILD=msibuild -DMSIINFO=msiinfo] -P make_msi.cmake
# The ProductCode is made from the UpgradeCode, the version and the
# architecture: a new one for every version, the same for a rebuild.
foreach(name ARCH VERSION SHORT_VERSION PUBLISHER UPGRADE_CODE PROGRAM README PATHEDIT OUT)
  if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
    message(FATAL_ERROR "make_msi.cmake: -D${name}= is missing")
  endif()
endforeach()
if(NOT ARCH MATCHES "^(x64|x86)$")
  message(FATAL_ERROR "make_msi.cmake: ARCH is x64 or x86, not ${ARCH}")
endif()
foreach(tool WIXL MSIBUILD MSIINFO)
  if(NOT ${tool})
    string(TOLOWER ${tool} ${tool})
  endif()
endforeach()
set(here ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(OUT ${OUT} ABSOLUTE)
set(work ${OUT}.work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/Binary)

string(UUID product_code NAMESPACE ${UPGRADE_CODE} NAME "Pairvex ${ARCH} ${VERSION}" TYPE SHA1 UPPER)
# run(WHAT COMMAND...): fails the build with the tool's own words.
macro(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make_msi.cmake: ${what} failed (${rc}):\n${out}")
  endif()
endmacro()
# The installed apps' size, in KiB: the files', rounded up.
file(SIZE ${PROGRAM} program_bytes)
file(SIZE ${README} readme_bytes)
math(EXPR size_kib "(${program_bytes} + ${readme_bytes} + 1023) / 1024")
# wixl finds the files in the folder where it runs.
file(COPY_FILE ${PROGRAM} ${work}/Pairvex.exe)
file(COPY_FILE ${README} ${work}/README.txt)
run("wixl" ${WIXL} -a ${ARCH} -o ${work}/package.msi
  -D Arch=${ARCH} -D Version=${VERSION} -D ShortVersion=${SHORT_VERSION} -D Publisher=${PUBLISHER}
  -D ProductCode=${product_code} -D UpgradeCode=${UPGRADE_CODE} -D SizeKiB=${size_kib}
  ${here}/pairvex.wxs)

set(tables Binary CustomAction InstallExecuteSequence)
foreach(table ${tables})
  file(COPY ${here}/${table}.idt DESTINATION ${work})
endforeach()
file(COPY_FILE ${PATHEDIT} ${work}/Binary/PathEdit.ibd)
list(TRANSFORM tables APPEND .idt OUTPUT_VARIABLE idt_files)
run("msibuild" ${MSIBUILD} package.msi -i ${idt_files})

# Read back, every table but the Binary table's stream as written.
foreach(table CustomAction InstallExecuteSequence Binary)
  run("msiinfo export ${table}" ${MSIINFO} export package.msi ${table})
  file(READ ${here}/${table}.idt want)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(table STREQUAL Binary)
    # The stream is exported as a file name; its bytes are checked by
    # the tests (msiextract is not a table).
    string(REGEX REPLACE "\nPathEdit\t[^\n]*" "\nPathEdit" out "${out}")
    string(REGEX REPLACE "\nPathEdit\t[^\n]*" "\nPathEdit" want "${want}")
  endif()
  # Rows in the order of the file: the export's order is the table's own.
  string(REGEX MATCHALL "[^\n]+" want_rows "${want}")
  string(REGEX MATCHALL "[^\n]+" out_rows "${out}")
  list(SORT want_rows)
  list(SORT out_rows)
  if(NOT want_rows STREQUAL out_rows)
    message(FATAL_ERROR "make_msi.cmake: the package's ${table} table is not msi/${table}.idt:\n${out}")
  endif()
endforeach()
file(RENAME ${work}/package.msi ${OUT})
file(REMOVE_RECURSE ${work})
