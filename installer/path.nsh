; The install folder on Path, and off it again, without losing a unit of
; the rest.  The installer's own strings hold 1,024 characters at most, and a
; Path may hold 32,767: so pathedit.exe (installer/pathedit.cpp), which the
; installer and the uninstaller carry, reads and writes the value, of any
; length, and adds or removes the one entry.
;
; The installer records the entry it added, exactly as written, in its
; entry of the installed programs (PathEntry, with PathScope, HKCU or HKLM,
; and PathValueCreated, 1 when there was no Path value before); the
; uninstaller removes that entry and no other, and only when it is recorded.

!include LogicLib.nsh

; pathedit.exe's exit codes (installer/pathedit.cpp).
!define PATHEDIT_DONE 0        ; added, or removed
!define PATHEDIT_UNCHANGED 1   ; add: an entry names the folder already; remove: no such entry
!define PATHEDIT_NEW_VALUE 2   ; added, as a new value
!define PATHEDIT_TOO_LONG 3    ; left as it was: over 32,767 characters
!define PATHEDIT_NOT_STRING 4  ; left as it was: not one plain string
!define PATH_MAX_CHARS 32767
; check-folder's verdicts (installer/install_folder.h), and in-use's.
!define PATHEDIT_FOLDER_NOT_FULL 10
!define PATHEDIT_FOLDER_ROOT 11
!define PATHEDIT_FOLDER_BAD_NAME 12
!define PATHEDIT_FOLDER_NOT_ONE_ENTRY 13
!define PATHEDIT_FOLDER_TOO_LONG 14
!define PATHEDIT_FOLDER_IS_FILE 15
!define PATHEDIT_IN_USE 20
!define FOLDER_MAX_CHARS 245

Var EnvRoot     ; HKCU or HKLM
Var EnvKey      ; the key that holds the scope's Path
Var PathOutput  ; what pathedit.exe wrote, when it failed

; RUN_PATHEDIT ARGS: pathedit.exe, from the temporary folder, with ARGS
; after the scope's root and key; its exit code in $0.
!macro RUN_PATHEDIT ARGS
  InitPluginsDir
  File "/oname=$PLUGINSDIR\pathedit.exe" "${PATHEDIT}"
  nsExec::ExecToStack '"$PLUGINSDIR\pathedit.exe" ${ARGS}'
  Pop $0
  Pop $PathOutput
  ; "error" or "timeout": it did not run to its end.
  ${IfThen} $0 == error ${|} StrCpy $0 5 ${|}
  ${IfThen} $0 == timeout ${|} StrCpy $0 5 ${|}
  Delete "$PLUGINSDIR\pathedit.exe"
!macroend

; Installer: adds INSTDIR to the scope's Path unless an entry names it
; already.  $0 on return: pathedit.exe's exit code.
Function AddToPath
  !insertmacro RUN_PATHEDIT 'add $EnvRoot "$EnvKey" "$INSTDIR"'
FunctionEnd

; Uninstaller: removes the recorded entry ($1) from the scope's Path; with
; $2 = 1 the value too, when nothing else is left of it.  $0 on return:
; pathedit.exe's exit code.
Function un.RemoveFromPath
  StrCpy $0 ""
  ${IfThen} $2 = 1 ${|} StrCpy $0 " /DELETE-EMPTY" ${|}
  !insertmacro RUN_PATHEDIT 'remove $EnvRoot "$EnvKey" "$1"$0'
FunctionEnd
