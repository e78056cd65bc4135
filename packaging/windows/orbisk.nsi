; The Windows installer of Orbisk: for the current user (no administrator
; needed) or for all users, chosen on its first page or with /CurrentUser or
; /AllUsers on the command line (/S installs silently). It puts the
; programs and the read-me in one folder, a shortcut in the Start menu for
; each window (the calculator and the planner), and
; an uninstaller that Windows lists under its installed apps; uninstalling
; removes every one of them again.
; Built by the build's windows_packages target, which defines VERSION, STAGE
; (the folder of files to install), ICON and OUTFILE.
Unicode true
Target amd64-unicode

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbisk"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Orbisk"
!define MULTIUSER_USE_PROGRAMFILES64
; A second run, and the uninstaller, find the mode and folder of the first.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh

Name "Orbisk"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
BrandingText "Orbisk ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Orbisk"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Orbisk installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Orbisk"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Orbisk"
  SetOutPath "$INSTDIR"
  File "${STAGE}/orbisk.exe"
  File "${STAGE}/OrbiskPlanner.exe"
  File "${STAGE}/orbisk-calc.exe"
  File "${STAGE}/README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Orbisk.lnk" "$INSTDIR\orbisk.exe"
  CreateShortcut "$SMPROGRAMS\Orbisk Planner.lnk" "$INSTDIR\OrbiskPlanner.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Orbisk"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Orbisk developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orbisk.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Orbisk.lnk"
  Delete "$SMPROGRAMS\Orbisk Planner.lnk"
  Delete "$INSTDIR\orbisk.exe"
  Delete "$INSTDIR\OrbiskPlanner.exe"
  Delete "$INSTDIR\orbisk-calc.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
