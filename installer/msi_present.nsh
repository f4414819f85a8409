; One Pairvex for the machine: an install for all users is refused while
; Pairvex's Windows Installer package (its MSI) is installed, as the MSI
; refuses to install beside an install of this installer's for all users.
; The Windows Installer is asked for the products of the MSIs' UpgradeCode
; (MSI_UPGRADE_CODE, the same for every version and architecture).

!include LogicLib.nsh

; MsiProduct: $0 on return the ProductCode of the installed MSI, or "".
Function MsiProduct
  Push $1
  System::Call 'msi::MsiEnumRelatedProductsW(w "{${MSI_UPGRADE_CODE}}", i 0, i 0, w .r0) i .r1'
  ${If} $1 != 0
    StrCpy $0 ""
  ${EndIf}
  Pop $1
FunctionEnd

; REFUSE_BESIDE_MSI: in .onInit, once the scope is known; ends the
; installer with EXIT_REFUSED, having changed nothing, when it is for all
; users and the MSI is installed.
!macro REFUSE_BESIDE_MSI
  ${If} $AllUsers = 1
    Call MsiProduct
    ${If} $0 != ""
      Push "Pairvex is installed for all users by its Windows Installer package (product $0). Nothing was installed: uninstall that one first (Installed apps, or msiexec /x $0), then run this installer."
      Call Warn
      SetErrorLevel ${EXIT_REFUSED}
      Quit
    ${EndIf}
  ${EndIf}
!macroend
