; The Windows installer: the client z3mq.exe, the window z3mq-setting-tool.exe with its Start-menu
; entry, and an uninstaller registered in Add/Remove Programs. The build passes
;   VERSION, OUTFILE, ICON, CLI_EXE and GUI_EXE, and SIGN when the release is signed: a command
;   that signs the file it is given in place.
; A 64-bit installer for 64-bit programs: its registry view and folders are the machine's own,
; and it runs where only 64-bit Windows (or Wine) is present.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; Two builds of one commit give the same installer: no build-time file dates inside.
SetDateSave off

; The uninstaller is signed before it is packed, the installer once it is made.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
  !finalize '"${SIGN}" "%1"'
!endif

!define PRODUCT "Z3M Q470 Setting Tool"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\z3mq"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\z3mq"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "CompanyName" "z3mq maintainers"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "z3mq maintainers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; For every user of the machine.
Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "/oname=z3mq.exe" "${CLI_EXE}"
  File "/oname=z3mq.ico" "${ICON}"
  File "/oname=z3mq-setting-tool.exe" "${GUI_EXE}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\z3mq-setting-tool.exe" "" \
      "$INSTDIR\z3mq-setting-tool.exe" 0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "z3mq maintainers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\z3mq.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\z3mq-setting-tool.exe"
  Delete "$INSTDIR\z3mq.exe"
  Delete "$INSTDIR\z3mq.ico"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
