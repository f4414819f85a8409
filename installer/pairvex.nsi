; The Windows installer: Pairvex.exe for the machine (the x86-64 program on
; x86-64 Windows, the 32-bit one elsewhere), its README, an uninstaller, an
; entry in the installed programs, and the install folder on Path.
;
; For the current user by default, without elevation, in
; %LOCALAPPDATA%\Programs\Pairvex and the user's Path; with /ALLUSERS, from
; an elevated prompt, in Program Files and the machine's Path.  /S installs
; and uninstalls silently; /D=FOLDER (last on the command line) chooses the
; folder.  A second install goes over the first, in its folder; one into
; another folder of the same scope is refused, as is a folder that the
; other scope holds, a folder that cannot be one entry of Path, and a
; folder that holds a file of ours by name that is not ours, and an
; install for all users while Pairvex's MSI is installed (msi_present.nsh).
; A refused install changes nothing and ends with exit code 2.
;
; Only what the installer added is taken away: its three files by name,
; the folders it made when they are empty, its entry of the installed
; programs, and the Path entry it recorded there (see path.nsh).
;
; When Path cannot be changed without loss, the rest is installed, Path is
; left as it was, the installer says so and ends with exit code 3; a silent
; one writes it to %TEMP%\Pairvex-setup.log.
;
; makensis -DVERSION=1.00 -DFILE_VERSION=1.0.0.0 -DPUBLISHER=... -DSTAGE=DIR
;          -DPATHEDIT=pathedit.exe -DMSI_UPGRADE_CODE=GUID -DOUTFILE=Pairvex-1.00-setup.exe
;          pairvex.nsi
; STAGE holds x86\ and x64\, each with Pairvex.exe and README.txt; PATHEDIT
; is the 32-bit pathedit.exe.

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include x64.nsh
!include MUI2.nsh
!include "${__FILEDIR__}\path.nsh"
!include "${__FILEDIR__}\msi_present.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pairvex"
!define USER_ENV_KEY "Environment"
!define MACHINE_ENV_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define EXIT_REFUSED 2
!define EXIT_PATH_UNCHANGED 3
!define ERROR_ELEVATION_REQUIRED 740

Name "Pairvex ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Pairvex ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion ${FILE_VERSION}
VIAddVersionKey /LANG=1033 ProductName "Pairvex"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "Pairvex ${VERSION} setup"
VIAddVersionKey /LANG=1033 FileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 LegalCopyright "${PUBLISHER}"

Var AllUsers   ; 1: for every user (/ALLUSERS)
Var LogFile    ; a silent run's log, or empty
Var Refusal    ; CheckFolder: why INSTDIR is refused, or empty

!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Report: a line in the details, and in a silent run's log.  A warning is
; also shown in a message box when there is a window.
!macro REPORT_FUNCTION PREFIX
Function ${PREFIX}Report  ; the text on the stack
  Exch $0
  Push $1
  DetailPrint $0
  ${If} $LogFile != ""
    FileOpen $1 $LogFile a
    FileSeek $1 0 END
    FileWriteUTF16LE $1 "$0$\r$\n"
    FileClose $1
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
Function ${PREFIX}Warn  ; the text on the stack
  Exch $0
  Push $0
  Call ${PREFIX}Report
  MessageBox MB_OK|MB_ICONEXCLAMATION $0 /SD IDOK
  Pop $0
FunctionEnd
!macroend
!insertmacro REPORT_FUNCTION ""
!insertmacro REPORT_FUNCTION "un."

; A silent run's log starts anew, as UTF-16 so that any folder name shows.
!macro START_LOG NAME
  StrCpy $LogFile ""
  ${If} ${Silent}
    StrCpy $LogFile "$TEMP\${NAME}"
    FileOpen $0 $LogFile w
    FileWriteUTF16LE /BOM $0 ""
    FileClose $0
  ${EndIf}
!macroend

; The registry views and folders of a scope: 64-bit ones on 64-bit Windows.
!macro SET_SCOPE ALL
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ${If} ${ALL} = 1
    SetShellVarContext all
    StrCpy $EnvRoot HKLM
    StrCpy $EnvKey "${MACHINE_ENV_KEY}"
  ${Else}
    SetShellVarContext current
    StrCpy $EnvRoot HKCU
    StrCpy $EnvKey "${USER_ENV_KEY}"
  ${EndIf}
!macroend

Function .onInit
  !insertmacro START_LOG "Pairvex-setup.log"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${If} ${Errors}
    StrCpy $AllUsers 0
  ${Else}
    StrCpy $AllUsers 1
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      Push "Installing Pairvex for all users needs an administrator: run the installer with /ALLUSERS from an elevated prompt, or without /ALLUSERS to install it for yourself."
      Call Warn
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
  !insertmacro SET_SCOPE $AllUsers
  !insertmacro REFUSE_BESIDE_MSI
  ; /D= sets INSTDIR before this; otherwise the folder of an earlier
  ; install of the scope, so that this one replaces it, or the default.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" InstallLocation
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $AllUsers = 1
    ${AndIf} ${IsNativeAMD64}
      StrCpy $INSTDIR "$PROGRAMFILES64\Pairvex"
    ${ElseIf} $AllUsers = 1
      StrCpy $INSTDIR "$PROGRAMFILES\Pairvex"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Pairvex"
    ${EndIf}
  ${EndIf}
FunctionEnd

; Why INSTDIR cannot take this install, in $Refusal, or "" when it can:
; a folder that cannot be one entry of Path as written, a folder of the
; other scope's install, another folder than this scope's install, or a
; file of ours by name in a folder that holds no install of ours.
Function CheckFolder
  Push $0
  Push $1
  Push $2
  StrCpy $Refusal ""
  StrLen $1 $INSTDIR
  ${For} $0 0 $1
    StrCpy $2 $INSTDIR 1 $0
    ${If} $2 == ";"
    ${OrIf} $2 == "%"
      StrCpy $Refusal "$INSTDIR cannot be one entry of Path: a folder whose name holds ; or % is not installed in. Choose another folder."
      Goto done
    ${EndIf}
  ${Next}
  ${If} $AllUsers = 1
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" InstallLocation
    StrCpy $1 "for the current user"
  ${Else}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    StrCpy $1 "for all users"
  ${EndIf}
  ${If} $0 == $INSTDIR
    StrCpy $Refusal "Pairvex is installed in $INSTDIR $1 already. Choose another folder, or uninstall that one first."
    Goto done
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" InstallLocation
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
    StrCpy $Refusal "Pairvex is installed in $0 already. Uninstall it first (Installed apps, or $\"$0\Uninstall.exe$\"), or install it there again."
    Goto done
  ${EndIf}
  ; A folder without an install of ours: no file of its may be overwritten.
  ${If} $0 == ""
    StrCpy $1 ""
    ${If} ${FileExists} "$INSTDIR\Pairvex.exe"
      StrCpy $1 Pairvex.exe
    ${ElseIf} ${FileExists} "$INSTDIR\README.txt"
      StrCpy $1 README.txt
    ${ElseIf} ${FileExists} "$INSTDIR\Uninstall.exe"
      StrCpy $1 Uninstall.exe
    ${EndIf}
    ${If} $1 != ""
      StrCpy $Refusal "$INSTDIR holds a file $1 already, which this installer would overwrite. Choose another folder."
      Goto done
    ${EndIf}
  ${EndIf}
done:
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function DirectoryLeave
  Call CheckFolder
  ${If} $Refusal != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION $Refusal
    Abort
  ${EndIf}
FunctionEnd

Section "Pairvex"
  Call CheckFolder
  ${If} $Refusal != ""
    Push "Nothing was installed: $Refusal"
    Call Warn
    SetErrorLevel ${EXIT_REFUSED}
    Quit
  ${EndIf}
  ; The highest of the folders that this install makes, for the uninstaller.
  StrCpy $1 $INSTDIR
  StrCpy $2 ""
  ${DoUntil} $1 == ""
    ${IfThen} ${FileExists} "$1\*.*" ${|} ${ExitDo} ${|}
    StrCpy $2 $1
    ${GetParent} $1 $1
  ${Loop}
  SetOutPath $INSTDIR
  ; The x86-64 program only where x86-64 code runs natively; the 32-bit one
  ; runs on every other Windows, ARM64 included.
  ${If} ${IsNativeAMD64}
    File "${STAGE}\x64\Pairvex.exe"
  ${Else}
    File "${STAGE}\x86\Pairvex.exe"
  ${EndIf}
  File "${STAGE}\x86\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ${If} $2 != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" CreatedFolder $2
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "Pairvex ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  ; _?= runs the uninstaller where it is, so that whoever runs it gets its
  ; exit code when it is done; without it the uninstaller would hand over
  ; to a copy of itself and end at once.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe" _?=$INSTDIR'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
  ; Our files', in KiB: the folder may hold others.
  ${GetSize} "$INSTDIR" "/M=Pairvex.exe /S=0B /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/M=README.txt /S=0B /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  ${GetSize} "$INSTDIR" "/M=Uninstall.exe /S=0B /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  IntOp $0 $0 / 1024
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
  ${If} $AllUsers = 1
    Push "Pairvex ${VERSION} is installed in $INSTDIR for all users."
  ${Else}
    Push "Pairvex ${VERSION} is installed in $INSTDIR."
  ${EndIf}
  Call Report

  Call AddToPath
  ${If} $0 = ${PATHEDIT_DONE}
  ${OrIf} $0 = ${PATHEDIT_NEW_VALUE}
    ; The entry as written, for the uninstaller to take off again.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" PathEntry "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" PathScope $EnvRoot
    ${If} $0 = ${PATHEDIT_NEW_VALUE}
      WriteRegDWORD SHCTX "${UNINSTALL_KEY}" PathValueCreated 1
    ${Else}
      WriteRegDWORD SHCTX "${UNINSTALL_KEY}" PathValueCreated 0
    ${EndIf}
    Push "$INSTDIR was added to Path."
    Call Report
  ${ElseIf} $0 = ${PATHEDIT_UNCHANGED}
    ; An entry of the user's, or of an earlier install (then recorded).
    Push "Path holds $INSTDIR already."
    Call Report
  ${Else}
    ${If} $0 = ${PATHEDIT_TOO_LONG}
      Push "Path was left as it was: with the folder it would be over ${PATH_MAX_CHARS} characters long, the most Windows holds. Add $INSTDIR to Path yourself to run Pairvex from any folder."
    ${ElseIf} $0 = ${PATHEDIT_NOT_STRING}
      Push "Path was left as it was: its value is not one plain string, which this installer could change safely. Add $INSTDIR to Path yourself to run Pairvex from any folder."
    ${Else}
      Push "Path was left as it was: it could not be changed ($0 $PathOutput). Add $INSTDIR to Path yourself to run Pairvex from any folder."
    ${EndIf}
    Call Warn
    SetErrorLevel ${EXIT_PATH_UNCHANGED}
  ${EndIf}
SectionEnd

; The uninstaller's scope: for all users when the machine's entry names this
; folder, else for the current user.
Function un.onInit
  !insertmacro START_LOG "Pairvex-uninstall.log"
  StrCpy $AllUsers 0
  !insertmacro SET_SCOPE 1
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" InstallLocation
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      Push "Pairvex is installed for all users: uninstalling it needs an administrator. Run the uninstaller from an elevated prompt."
      Call un.Warn
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${Else}
    !insertmacro SET_SCOPE 0
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; What the installer recorded: the Path entry it added, and the highest
  ; folder it made.
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" PathEntry
  ReadRegStr $3 SHCTX "${UNINSTALL_KEY}" PathScope
  ReadRegDWORD $2 SHCTX "${UNINSTALL_KEY}" PathValueCreated
  ReadRegStr $4 SHCTX "${UNINSTALL_KEY}" CreatedFolder
  ${If} $1 == ""
  ${OrIf} $3 != $EnvRoot
    Push "Path was left as it was: this installer added no entry to it."
    Call un.Report
  ${Else}
    Call un.RemoveFromPath
    ${If} $0 = ${PATHEDIT_DONE}
      Push "$1 was taken off Path."
      Call un.Report
    ${ElseIf} $0 = ${PATHEDIT_UNCHANGED}
      Push "Path holds no entry $1 any more: nothing to take off."
      Call un.Report
    ${Else}
      ${If} $0 = ${PATHEDIT_TOO_LONG}
        Push "Path was left as it was: it is over ${PATH_MAX_CHARS} characters long. Remove $1 from Path yourself."
      ${ElseIf} $0 = ${PATHEDIT_NOT_STRING}
        Push "Path was left as it was: its value is not one plain string, which this uninstaller could change safely. Remove $1 from Path yourself."
      ${Else}
        Push "Path was left as it was: it could not be changed ($0 $PathOutput). Remove $1 from Path yourself."
      ${EndIf}
      Call un.Warn
      SetErrorLevel ${EXIT_PATH_UNCHANGED}
    ${EndIf}
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; Out of the folder: the current folder of a process cannot be removed.
  SetOutPath $TEMP
  ; Our files by name, never the folder's other files.
  Delete "$INSTDIR\Pairvex.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; The folder, and the folders the installer made above it, each only
  ; when nothing else is left in it.
  RMDir "$INSTDIR"
  StrLen $5 $4
  StrCpy $6 "$INSTDIR\" $5
  ${If} $4 != ""
  ${AndIf} $6 == "$4\"
    StrCpy $6 $INSTDIR
    ${DoUntil} $6 == $4
      ${GetParent} $6 $6
      ${IfThen} $6 == "" ${|} ${ExitDo} ${|}
      RMDir $6
    ${Loop}
  ${EndIf}
  ; Whether a file that is not Pairvex's keeps the folder.
  StrCpy $5 ""
  FindFirst $6 $7 "$INSTDIR\*"
  ${DoWhile} $7 != ""
    ${If} $7 != "."
    ${AndIf} $7 != ".."
    ${AndIf} $7 != "Uninstall.exe"
      StrCpy $5 $7
      ${ExitDo}
    ${EndIf}
    FindNext $6 $7
  ${Loop}
  FindClose $6
  ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
    ; Run where it is (_?=): Windows keeps the file of a running program.
    ; A copy of pathedit.exe in the temporary folder waits for this
    ; uninstaller to end, then deletes it and the folders it leaves empty.
    ; Its console window hidden.
    System::Call 'kernel32::GetCurrentProcessId() i .r6'
    GetTempFileName $7
    Delete $7
    StrCpy $7 "$7.exe"
    File "/oname=$7" "${PATHEDIT}"
    ExecShell "" "$7" 'cleanup $6 "$INSTDIR" "$4"' SW_HIDE
  ${EndIf}
  ${If} $5 != ""
    Push "Pairvex is uninstalled from $INSTDIR; the folder stays, with the files that are not Pairvex's."
  ${Else}
    Push "Pairvex is uninstalled from $INSTDIR."
  ${EndIf}
  Call un.Report
SectionEnd
