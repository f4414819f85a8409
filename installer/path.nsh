; The install folder on Path, and off it again, without losing a byte of
; the rest.  The installer's strings hold NSIS_MAX_STRLEN characters with
; their terminator; ReadRegStr gives an empty string for a longer value,
; and a longer result of StrCpy is cut.  So the value's size and type are
; asked of the registry first, and a value that would not fit whole, before
; or after the change, is left exactly as it is: PathState says why.
;
; The entry is added so that taking it away gives back the old value byte
; for byte: "" becomes "DIR", "A;" becomes "A;DIR;", "A" becomes "A;DIR".
; Taking it away removes the entry and the separator after it, or the one
; before it when it is last.

!include LogicLib.nsh

!define HKEY_CURRENT_USER_VALUE 0x80000001
!define HKEY_LOCAL_MACHINE_VALUE 0x80000002
!define KEY_QUERY_VALUE 0x0001
!define REG_SZ 1
!define REG_EXPAND_SZ 2
; The longest value a string variable holds whole.
!define /math PATH_MAX_CHARS ${NSIS_MAX_STRLEN} - 1

Var EnvRoot     ; HKEY_CURRENT_USER_VALUE or HKEY_LOCAL_MACHINE_VALUE
Var EnvKey      ; the key that holds the scope's Path
Var PathValue   ; the value, when PathState is "ok"
Var PathType    ; 0 (no value yet), REG_SZ or REG_EXPAND_SZ
Var PathChars   ; the value's length in characters
Var PathState   ; "ok", "long" (over PATH_MAX_CHARS), "odd" (not one plain string)
Var EntryStart  ; FindPathEntry: where the entry starts, or -1
Var EntryEnd    ; FindPathEntry: where it ends (its separator or the end)

; The functions, for the installer (PREFIX empty) or the uninstaller ("un.").
!macro PATH_FUNCTIONS PREFIX

; Reads the scope's Path into PathValue, PathType and PathChars; PathState
; tells whether it can be changed without loss.
Function ${PREFIX}ReadPath
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $PathValue ""
  StrCpy $PathType 0
  StrCpy $PathChars 0
  StrCpy $PathState ok
  System::Call 'advapi32::RegOpenKeyExW(p $EnvRoot, w "$EnvKey", i 0, i ${KEY_QUERY_VALUE}, *p .r1) i .r0'
  ${If} $0 = 0
    ; The type and size in bytes, terminator included, of a value of any length.
    System::Call 'advapi32::RegQueryValueExW(p r1, w "Path", p 0, *i .r2, p 0, *i .r3) i .r0'
    System::Call 'advapi32::RegCloseKey(p r1)'
    ${If} $0 = 0
      StrCpy $PathType $2
      IntOp $PathChars $3 / 2
      IntOp $PathChars $PathChars - 1
      ${If} $PathType <> ${REG_SZ}
      ${AndIf} $PathType <> ${REG_EXPAND_SZ}
        StrCpy $PathState odd
      ${ElseIf} $PathChars > ${PATH_MAX_CHARS}
        StrCpy $PathState long
      ${Else}
        ClearErrors
        ReadRegStr $PathValue SHCTX $EnvKey Path
        StrLen $1 $PathValue
        IntOp $1 $1 + 1
        IntOp $1 $1 * 2
        ; An error, an early terminator or none at all: not one plain string.
        ${If} ${Errors}
        ${OrIf} $1 <> $3
          StrCpy $PathValue ""
          StrCpy $PathState odd
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Finds the first entry of PathValue from character position $0 on that names
; INSTDIR, with or without a final backslash, as written or once its
; %variables% are expanded: EntryStart and EntryEnd, or EntryStart -1.
Function ${PREFIX}FindPathEntry
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrLen $1 $PathValue
  StrCpy $EntryStart -1
  StrCpy $2 $0   ; the start of the entry being read
  StrCpy $3 $0   ; the position
  ${Do}
    StrCpy $4 $PathValue 1 $3
    ${If} $3 >= $1
    ${OrIf} $4 == ";"
      IntOp $4 $3 - $2
      StrCpy $4 $PathValue $4 $2
      ; An entry without references expands to itself.  StrCmp, and so
      ; ==, ignores case, as Windows does in paths.
      ExpandEnvStrings $5 $4
      ${If} $5 == $INSTDIR
      ${OrIf} $5 == "$INSTDIR\"
        StrCpy $EntryStart $2
        StrCpy $EntryEnd $3
        ${Break}
      ${EndIf}
      ${IfThen} $3 >= $1 ${|} ${Break} ${|}
      IntOp $2 $3 + 1
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; Writes PathValue back with its old type (a new value as REG_EXPAND_SZ, as
; Windows makes it); an empty one is deleted.  Then tells the running
; programs, Explorer first, so that a console opened afterwards sees it.
Function ${PREFIX}WritePath
  ${If} $PathValue == ""
    DeleteRegValue SHCTX $EnvKey Path
  ${ElseIf} $PathType = ${REG_SZ}
    WriteRegStr SHCTX $EnvKey Path $PathValue
  ${Else}
    WriteRegExpandStr SHCTX $EnvKey Path $PathValue
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

!macroend

; Installer: adds INSTDIR to the scope's Path unless an entry names it
; already.  $0 on return: "added", "present", "odd" (left alone), or "long"
; (left alone; PathChars is then the length the value would have had).
!insertmacro PATH_FUNCTIONS ""
Function AddToPath
  Call ReadPath
  ${If} $PathState == odd
    StrCpy $0 odd
    Return
  ${EndIf}
  ${If} $PathState == ok
    StrCpy $0 0
    Call FindPathEntry
    ${If} $EntryStart >= 0
      StrCpy $0 present
      Return
    ${EndIf}
  ${EndIf}
  StrLen $0 $INSTDIR
  ${If} $PathChars > 0
    IntOp $0 $0 + 1
  ${EndIf}
  IntOp $PathChars $PathChars + $0
  ${If} $PathChars > ${PATH_MAX_CHARS}
    StrCpy $0 long
    Return
  ${EndIf}
  StrCpy $0 $PathValue 1 -1
  ${If} $PathValue == ""
    StrCpy $PathValue $INSTDIR
  ${ElseIf} $0 == ";"
    StrCpy $PathValue "$PathValue$INSTDIR;"
  ${Else}
    StrCpy $PathValue "$PathValue;$INSTDIR"
  ${EndIf}
  Call WritePath
  StrCpy $0 added
FunctionEnd

; Uninstaller: removes every entry of the scope's Path that names INSTDIR.
; $0 on return: "removed", "absent", or PathState's "long" or "odd".
!insertmacro PATH_FUNCTIONS "un."
Function un.RemoveFromPath
  Call un.ReadPath
  ${If} $PathState != ok
    StrCpy $0 $PathState
    Return
  ${EndIf}
  StrCpy $1 absent
  StrCpy $0 0
  ${Do}
    Call un.FindPathEntry
    ${IfThen} $EntryStart < 0 ${|} ${Break} ${|}
    StrCpy $1 removed
    StrCpy $2 $PathValue 1 $EntryEnd
    ${If} $2 == ";"
      ; The entry and the separator after it.
      IntOp $2 $EntryEnd + 1
      StrCpy $2 $PathValue "" $2
      StrCpy $PathValue $PathValue $EntryStart
      StrCpy $PathValue "$PathValue$2"
      StrCpy $0 $EntryStart
    ${ElseIf} $EntryStart > 0
      ; The last entry and the separator before it.
      IntOp $0 $EntryStart - 1
      StrCpy $PathValue $PathValue $0
    ${Else}
      StrCpy $PathValue ""
      StrCpy $0 0
    ${EndIf}
  ${Loop}
  ${If} $1 == removed
    Call un.WritePath
  ${EndIf}
  StrCpy $0 $1
FunctionEnd
