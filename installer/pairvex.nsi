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
; folder that holds a file of ours by name that is not ours, a folder whose
; name Windows does not keep as written or that is too long for the
; uninstaller to start from (installer/install_folder.h), and a run while
; another install or uninstall runs, and an install for all users while
; Pairvex's MSI is installed (msi_present.nsh).  A refused install changes nothing
; and ends with exit code 2.  Every check is made before anything changes:
; a file of ours that is in use (a running Pairvex.exe) changes nothing
; either, and ends with 4; a file that cannot be written after the checks
; ends with 5, the install incomplete.
;
; The uninstaller checks first too: a file of ours in use ends it with 4,
; nothing removed.  It deletes its files before it touches Path or its
; entry, so that a file it cannot delete (5) leaves the entry and the Path
; entry recorded, for a second run to finish.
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
!define EXIT_IN_USE 4
!define EXIT_INCOMPLETE 5
; Held by every install and uninstall while it runs.
!define RUN_LOCK "Global\PairvexSetup"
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
Var RefusalCode  ; CheckFolder: the exit code of that refusal
Var DirGiven   ; /D= as written, or empty
Var DirVerdict ; pathedit's verdict on DirGiven that NSIS's own cleaning hides, or empty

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

; Only one install or uninstall at a time: a second one is refused, with
; exit code 2, before it changes anything.  The lock is held until the
; process ends.
!macro TAKE_RUN_LOCK PREFIX WHAT
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${RUN_LOCK}") p .r1 ?e'
  Pop $2
  ${If} $1 == 0
  ${OrIf} $2 = 183  ; ERROR_ALREADY_EXISTS
    Push "Nothing was ${WHAT}: another install or uninstall of Pairvex is running. Run this again once it has ended."
    Call ${PREFIX}Warn
    SetErrorLevel ${EXIT_REFUSED}
    Quit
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
  !insertmacro TAKE_RUN_LOCK "" installed
  ; /D= as written: a folder that NSIS finds unfit it drops without a word,
  ; and installs in the default folder.  NSIS cuts the command line it
  ; keeps ($CMDLINE) where " /D=" starts.
  System::Call 'kernel32::GetCommandLineW() t .r1'
  StrLen $2 $CMDLINE
  StrCpy $3 $1 4 $2
  StrCpy $DirVerdict ""
  ${If} $3 == " /D="
    IntOp $2 $2 + 4
    StrCpy $DirGiven $1 "" $2
    ; NSIS cleans what INSTDIR is given: it drops the characters no name
    ; holds, doubled backslashes and final backslashes and spaces.  Only
    ; the final backslashes may go (C:\Tools\ is C:\Tools), and not down
    ; to a root (C:\ is no folder of its own).
    StrCpy $INSTDIR $DirGiven
    StrCpy $4 $DirGiven
    ${Do}
      StrCpy $5 $4 1 -1
      ${IfThen} $5 != "\" ${|} ${ExitDo} ${|}
      StrCpy $4 $4 -1
    ${Loop}
    StrLen $5 $4
    ${If} $4 S!= $INSTDIR
      StrCpy $DirVerdict ${PATHEDIT_FOLDER_BAD_NAME}
    ${ElseIf} $5 <= 2
      StrCpy $DirVerdict ${PATHEDIT_FOLDER_ROOT}
    ${EndIf}
  ${EndIf}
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

; Why the folder $R7 cannot take this install, in $Refusal, from
; check-folder's verdict in $0 ("" when it can).
Function MakeRefusal
  ${If} $0 = ${PATHEDIT_FOLDER_NOT_FULL}
    StrCpy $Refusal "$R7 is not a full path: write the drive and every folder (C:\Tools\Pairvex), or \\server\share\... Choose another folder."
  ${ElseIf} $0 = ${PATHEDIT_FOLDER_ROOT}
    StrCpy $Refusal "$R7 is the root of a drive or a share: Pairvex is installed in a folder of its own below it. Choose another folder."
  ${ElseIf} $0 = ${PATHEDIT_FOLDER_BAD_NAME}
    StrCpy $Refusal "$R7 is not a folder name Windows keeps as written: it holds a character such as < > : $\" / | ? *, an empty name, or a name that ends in a dot or a space. Choose another folder."
  ${ElseIf} $0 = ${PATHEDIT_FOLDER_NOT_ONE_ENTRY}
    StrCpy $Refusal "$R7 cannot be one entry of Path: a folder whose name holds ; or % is not installed in. Choose another folder."
  ${ElseIf} $0 = ${PATHEDIT_FOLDER_TOO_LONG}
    StrCpy $Refusal "$R7 is too long: the uninstaller's path in it would reach 260 characters, which Windows cannot start. Choose a folder of ${FOLDER_MAX_CHARS} characters at most."
  ${ElseIf} $0 = ${PATHEDIT_FOLDER_IS_FILE}
    StrCpy $Refusal "$R7 cannot be made: a file stands at it or at a folder above it. Choose another folder."
  ${ElseIf} $0 <> ${PATHEDIT_DONE}
    StrCpy $Refusal "$R7 could not be checked ($0 $PathOutput). Choose another folder."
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
  StrCpy $RefusalCode ${EXIT_REFUSED}
  ; The name, and a file in the way: pathedit.exe's check-folder, which
  ; takes the name in quotes, so one that holds a quote is refused here;
  ; a /D= that NSIS cleaned is judged as it was written.
  ${If} $DirVerdict != ""
    StrCpy $0 $DirVerdict
    StrCpy $R7 $DirGiven
    Call MakeRefusal
    Goto done
  ${EndIf}
  StrLen $1 $INSTDIR
  ${For} $0 0 $1
    StrCpy $2 $INSTDIR 1 $0
    ${If} $2 == '"'
      StrCpy $0 ${PATHEDIT_FOLDER_BAD_NAME}
      Goto judged
    ${EndIf}
  ${Next}
  !insertmacro RUN_PATHEDIT 'check-folder "$INSTDIR"'
judged:
  StrCpy $R7 $INSTDIR
  Call MakeRefusal
  ${IfThen} $Refusal != "" ${|} Goto done ${|}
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
  ; Our files in the folder, which this install replaces: none may be in use.
  !insertmacro RUN_PATHEDIT 'in-use "$INSTDIR" Pairvex.exe README.txt Uninstall.exe'
  ${If} $0 = ${PATHEDIT_IN_USE}
    StrCpy $Refusal "$INSTDIR\$PathOutput is in use: Pairvex may be running there (close it), or another program holds the file open. Run the installer again once it is closed."
    StrCpy $RefusalCode ${EXIT_IN_USE}
  ${ElseIf} $0 <> ${PATHEDIT_DONE}
    StrCpy $Refusal "The files in $INSTDIR could not be checked ($0 $PathOutput)."
  ${EndIf}
done:
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function DirectoryLeave
  ; The folder of the page, cleaned by NSIS, is judged as it is.
  StrCpy $DirVerdict ""
  Call CheckFolder
  ${If} $Refusal != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION $Refusal
    Abort
  ${EndIf}
FunctionEnd

; INSTALL_FILE SOURCE NAME: the file written as INSTDIR\NAME, or the
; install ended with EXIT_INCOMPLETE and a line that names it.  A first
; install ($R9 empty) takes back the files it wrote.
!macro INSTALL_FILE SOURCE NAME
  ClearErrors
  File "/oname=${NAME}" "${SOURCE}"
  ${If} ${Errors}
    StrCpy $R8 "${NAME}"
    Call InstallFailed
  ${EndIf}
!macroend

Function InstallFailed
  Push "The install is incomplete: $INSTDIR\$R8 could not be written (it is in use, or the disk refused it). Run the installer again."
  Call Warn
  ${If} $R9 == ""
    Delete "$INSTDIR\Pairvex.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\Uninstall.exe"
    SetOutPath $TEMP
    RMDir "$INSTDIR"
  ${EndIf}
  SetErrorLevel ${EXIT_INCOMPLETE}
  Quit
FunctionEnd

Section "Pairvex"
  Call CheckFolder
  ${If} $Refusal != ""
    ${If} $RefusalCode = ${EXIT_IN_USE}
      Push "Nothing was changed: $Refusal"
    ${Else}
      Push "Nothing was installed: $Refusal"
    ${EndIf}
    Call Warn
    SetErrorLevel $RefusalCode
    Quit
  ${EndIf}
  ReadRegStr $R9 SHCTX "${UNINSTALL_KEY}" InstallLocation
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
    !insertmacro INSTALL_FILE "${STAGE}\x64\Pairvex.exe" Pairvex.exe
  ${Else}
    !insertmacro INSTALL_FILE "${STAGE}\x86\Pairvex.exe" Pairvex.exe
  ${EndIf}
  !insertmacro INSTALL_FILE "${STAGE}\x86\README.txt" README.txt
  ClearErrors
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ${If} ${Errors}
    StrCpy $R8 Uninstall.exe
    Call InstallFailed
  ${EndIf}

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
  !insertmacro TAKE_RUN_LOCK "un." uninstalled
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

; Starts the removal of what the uninstaller cannot remove itself, run
; where it is: its own file, the folder and the folders the installer made
; above it ($4, the highest).  A copy of pathedit.exe in the temporary
; folder waits for this uninstaller to end and acts only when it ended
; with 0 or 3 (uninstalled); cmd, which runs the copy, deletes it once it
; has ended.  This waits until the copy watches this process.  $0 on
; return: "" when started, else why not.
Function un.StartCleanup
  StrCpy $0 ""
  System::Call 'kernel32::GetCurrentProcessId() i .r6'
  StrCpy $9 "Pairvex-cleanup-$6"
  System::Call 'kernel32::CreateEventW(p 0, i 1, i 0, w r9) p .r8'
  ${If} $8 == 0
    StrCpy $0 "no event"
    Return
  ${EndIf}
  GetTempFileName $7
  Delete $7
  StrCpy $7 "$7.exe"
  ClearErrors
  File "/oname=$7" "${PATHEDIT}"
  ReadEnvStr $5 COMSPEC
  ${IfThen} $5 == "" ${|} StrCpy $5 "$SYSDIR\cmd.exe" ${|}
  ${IfNot} ${Errors}
    ExecShell "" "$5" '/d /s /c ""$7" cleanup $6 "$INSTDIR" "$4" /IF-EXIT=0,3 /READY=$9 & del /f /q "$7""' SW_HIDE
  ${EndIf}
  ${If} ${Errors}
    StrCpy $0 "$5 did not start"
    Delete $7
  ${Else}
    System::Call 'kernel32::WaitForSingleObject(p r8, i 60000) i .r5'
    ${IfThen} $5 <> 0 ${|} StrCpy $0 "$7 did not start" ${|}
  ${EndIf}
  System::Call 'kernel32::CloseHandle(p r8)'
FunctionEnd

; UNINSTALL_FILE NAME: INSTDIR\NAME deleted, or the uninstall ended with
; EXIT_INCOMPLETE, the entry and the Path entry kept for a second run.
!macro UNINSTALL_FILE NAME
  ClearErrors
  Delete "$INSTDIR\${NAME}"
  ${If} ${Errors}
    Push "Pairvex is not uninstalled: $INSTDIR\${NAME} could not be deleted (it is in use, or the disk refused it). Its entry and its Path entry are kept: close what holds it and run the uninstaller again."
    Call un.Warn
    SetErrorLevel ${EXIT_INCOMPLETE}
    Quit
  ${EndIf}
!macroend

Section "Uninstall"
  ; What the installer recorded: the Path entry it added, and the highest
  ; folder it made.
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" PathEntry
  ReadRegStr $3 SHCTX "${UNINSTALL_KEY}" PathScope
  ReadRegDWORD $2 SHCTX "${UNINSTALL_KEY}" PathValueCreated
  ReadRegStr $4 SHCTX "${UNINSTALL_KEY}" CreatedFolder
  ; Out of the folder: the current folder of a process cannot be removed.
  SetOutPath $TEMP
  ; Checks first: a file of ours in use changes nothing.
  Push $2
  !insertmacro RUN_PATHEDIT 'in-use "$INSTDIR" Pairvex.exe README.txt'
  Pop $2
  ${If} $0 = ${PATHEDIT_IN_USE}
    Push "Nothing was uninstalled: $INSTDIR\$PathOutput is in use: Pairvex may be running there (close it), or another program holds the file open. Run the uninstaller again once it is closed."
    Call un.Warn
    SetErrorLevel ${EXIT_IN_USE}
    Quit
  ${ElseIf} $0 <> ${PATHEDIT_DONE}
    Push "Nothing was uninstalled: the files in $INSTDIR could not be checked ($0 $PathOutput)."
    Call un.Warn
    SetErrorLevel ${EXIT_INCOMPLETE}
    Quit
  ${EndIf}
  Push $1
  Push $2
  Push $3
  Call un.StartCleanup
  Pop $3
  Pop $2
  Pop $1
  ${If} $0 != ""
    Push "Nothing was uninstalled: the removal of the uninstaller's own file and of the folder could not be started ($0)."
    Call un.Warn
    SetErrorLevel ${EXIT_INCOMPLETE}
    Quit
  ${EndIf}
  ; Our files by name, never the folder's other files, before Path and the
  ; entry: a file that stays keeps them, for a second run.
  !insertmacro UNINSTALL_FILE Pairvex.exe
  !insertmacro UNINSTALL_FILE README.txt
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
      ; Gone, or changed by hand: an entry that still names the folder is
      ; the user's now.
      !insertmacro RUN_PATHEDIT 'find $EnvRoot "$EnvKey" "$1"'
      ${If} $0 = ${PATHEDIT_DONE}
        Push "Path holds an entry that names $1, edited since the install: it was left on Path."
      ${Else}
        Push "Path holds no entry $1 any more: nothing to take off."
      ${EndIf}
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
  ${If} $5 != ""
    Push "Pairvex is uninstalled from $INSTDIR; the folder stays, with the files that are not Pairvex's."
  ${Else}
    Push "Pairvex is uninstalled from $INSTDIR."
  ${EndIf}
  Call un.Report
SectionEnd
