; The Windows installer: Pairvex.exe for the machine (the x86-64 program on
; x86-64 Windows, the 32-bit one elsewhere), its README, an uninstaller, an
; entry in the installed programs, and the install folder on Path.
;
; For the current user by default, without elevation, in
; %LOCALAPPDATA%\Programs\Pairvex and the user's Path; with /ALLUSERS, from
; an elevated prompt, in Program Files and the machine's Path.  /S installs
; and uninstalls silently; /D=FOLDER (last on the command line) chooses the
; folder.  A second install goes over the first, in its folder.
;
; When Path cannot be changed without loss (see path.nsh), the rest is
; installed, Path is left as it was, the installer says so and ends with
; exit code 3; a silent one writes it to %TEMP%\Pairvex-setup.log.
;
; makensis -DVERSION=1.00 -DFILE_VERSION=1.0.0.0 -DPUBLISHER=... -DSTAGE=DIR
;          -DOUTFILE=Pairvex-1.00-setup.exe pairvex.nsi
; STAGE holds x86\ and x64\, each with Pairvex.exe and README.txt.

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

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pairvex"
!define USER_ENV_KEY "Environment"
!define MACHINE_ENV_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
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

!define MUI_ABORTWARNING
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
    StrCpy $EnvRoot ${HKEY_LOCAL_MACHINE_VALUE}
    StrCpy $EnvKey "${MACHINE_ENV_KEY}"
  ${Else}
    SetShellVarContext current
    StrCpy $EnvRoot ${HKEY_CURRENT_USER_VALUE}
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

Section "Pairvex"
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

  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "Pairvex ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
  ${If} $AllUsers = 1
    Push "Pairvex ${VERSION} is installed in $INSTDIR for all users."
  ${Else}
    Push "Pairvex ${VERSION} is installed in $INSTDIR."
  ${EndIf}
  Call Report

  Call AddToPath
  ${If} $0 == added
    Push "$INSTDIR was added to Path."
    Call Report
  ${ElseIf} $0 == present
    Push "Path holds $INSTDIR already."
    Call Report
  ${Else}
    ${If} $0 == long
      Push "Path was left as it was: with the folder it would be $PathChars characters long, and this installer changes a Path of at most ${PATH_MAX_CHARS} characters. Add $INSTDIR to Path yourself to run Pairvex from any folder."
    ${Else}
      Push "Path was left as it was: its value is not one plain string, which this installer could change safely. Add $INSTDIR to Path yourself to run Pairvex from any folder."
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
  Call un.RemoveFromPath
  ${If} $0 == removed
    Push "$INSTDIR was taken off Path."
    Call un.Report
  ${ElseIf} $0 == long
    Push "Path was left as it was: it is $PathChars characters long, and this uninstaller changes a Path of at most ${PATH_MAX_CHARS} characters. Remove $INSTDIR from Path yourself if it is there."
    Call un.Warn
    SetErrorLevel ${EXIT_PATH_UNCHANGED}
  ${ElseIf} $0 == odd
    Push "Path was left as it was: its value is not one plain string, which this uninstaller could change safely. Remove $INSTDIR from Path yourself."
    Call un.Warn
    SetErrorLevel ${EXIT_PATH_UNCHANGED}
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Pairvex.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; The folder only when nothing else is left in it.
  RMDir "$INSTDIR"
  Push "Pairvex is uninstalled from $INSTDIR."
  Call un.Report
SectionEnd
