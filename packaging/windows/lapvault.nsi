; The Windows installer of Lapvault: a per-user install without administrator rights into the
; user's own program folder, a Start-menu entry with the program's icon, and an uninstaller
; that takes the programs away and leaves the book (Documents\Lapvault) alone.
; makensis -DVERSION=1.0 -DPROGRAMS=<build folder> -DOUTFILE=<setup.exe> lapvault.nsi
; A 64-bit installer, as the programs it installs are: it needs no 32-bit layer of the system,
; which a 64-bit Wine may lack.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

Name "Lapvault ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lapvault"
InstallDirRegKey HKCU "Software\Lapvault" "InstallDir"
Icon "${PROGRAMS}\icons\lapvault.ico"
UninstallIcon "${PROGRAMS}\icons\lapvault.ico"
BrandingText "Lapvault ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Lapvault"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\lapvault.exe"
  File "${PROGRAMS}\lapvault-replay.exe"
  File "${PROGRAMS}\lapvault-import.exe"
  ; The installation files, copied into the book at each start where it lacks them. A file
  ; of an earlier version that this one no longer has goes away.
  RMDir /r "$INSTDIR\data"
  SetOutPath "$INSTDIR\data"
  File "${PROGRAMS}\data\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Lapvault.lnk" "$INSTDIR\lapvault.exe" "" "$INSTDIR\lapvault.exe" 0
  WriteRegStr HKCU "Software\Lapvault" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lapvault"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Lapvault"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lapvault.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the book lives in Documents, and a folder the user
; chose for the programs keeps whatever else it holds.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Lapvault.lnk"
  Delete "$INSTDIR\lapvault.exe"
  Delete "$INSTDIR\lapvault-replay.exe"
  Delete "$INSTDIR\lapvault-import.exe"
  RMDir /r "$INSTDIR\data"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Lapvault"
SectionEnd
