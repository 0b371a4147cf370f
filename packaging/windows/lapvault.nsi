; The Windows installer of Lapvault: a per-user install without administrator rights into the
; user's own program folder, a Start-menu entry with the program's icon (and, when chosen, one
; on the desktop), and an uninstaller that takes the programs away and leaves the book
; (Documents\Lapvault) alone. Neither replaces nor removes programs that are running: they ask
; the user to close Lapvault first, and when run quietly (/S) they change nothing and end with
; exit code 2. The book's .crr files are its own, not documents, so no file type is registered.
; makensis -DVERSION=1.0 -DVERSION_NUMBERS=1.0.0.0 -DPROGRAMS=<build folder> -DOUTFILE=<setup.exe>
;          lapvault.nsi
; A 64-bit installer, as the programs it installs are: it needs no 32-bit layer of the system,
; which a 64-bit Wine may lack.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

Name "Lapvault ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lapvault"
InstallDirRegKey HKCU "Software\Lapvault" "InstallDir"
BrandingText "Lapvault ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; A file that cannot be written ends the install rather than leaving an older one beside newer
; ones.
AllowSkipFiles off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lapvault"
; Held by lapvault.exe while it runs; its window's class finds a Lapvault that holds none.
!define RUNNING_MUTEX "Lapvault.Program"
!define WINDOW_CLASS "Lapvault"
!define SYNCHRONIZE 0x00100000
!define EXIT_PROGRAM_RUNNING 2

!define MUI_ICON "${PROGRAMS}\icons\lapvault.ico"
!define MUI_UNICON "${PROGRAMS}\icons\lapvault.ico"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\lapvault.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Lapvault"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Lapvault"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Lapvault ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "The Lapvault developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 The Lapvault developers (MIT licence)"


; The programs that a copy of Lapvault in a folder consists of.
!macro ForEachProgram MACRO FOLDER
  !insertmacro ${MACRO} "${FOLDER}\lapvault.exe"
  !insertmacro ${MACRO} "${FOLDER}\lapvault-replay.exe"
  !insertmacro ${MACRO} "${FOLDER}\lapvault-import.exe"
  !insertmacro ${MACRO} "${FOLDER}\lapvault-live.exe"
!macroend

; Sets $R8 to 1 when the program file is there and cannot be written: it runs.
!macro BusyProgram FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $R7 "${FILE}" a
    ${If} ${Errors}
      StrCpy $R8 1
    ${Else}
      FileClose $R7
    ${EndIf}
  ${EndIf}
!macroend

; Running: while Lapvault runs, or a program of the folder $R9 (and of $R6, the folder of an
; earlier install) cannot be replaced, asks the user to close it: Retry looks again, Cancel
; ends with nothing changed. Quietly there is nobody to ask: it ends at once.
!macro RunningCheck UN
Function ${UN}WaitWhileRunning
  retry:
    StrCpy $R8 0
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .R7'
    ${If} $R7 P<> 0
      System::Call 'kernel32::CloseHandle(p R7)'
      StrCpy $R8 1
    ${EndIf}
    FindWindow $R7 "${WINDOW_CLASS}"
    ${If} $R7 P<> 0
      StrCpy $R8 1
    ${EndIf}
    !insertmacro ForEachProgram BusyProgram "$R9"
    ${If} $R6 != ""
      !insertmacro ForEachProgram BusyProgram "$R6"
    ${EndIf}
    ${If} $R8 == 0
      Return
    ${EndIf}
    IfSilent 0 +3
      SetErrorLevel ${EXIT_PROGRAM_RUNNING}
      Quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Lapvault is running. Close it, then click Retry.$\r$\n$\r$\nCancel leaves everything as it is." \
      IDRETRY retry
    SetErrorLevel ${EXIT_PROGRAM_RUNNING}
    Quit
FunctionEnd
!macroend
!insertmacro RunningCheck ""
!insertmacro RunningCheck "un."

!macro DeleteFile FILE
  Delete "${FILE}"
!macroend

; What an install put into FOLDER, and the folder itself once empty: a folder the user chose for
; the programs keeps whatever else it holds.
!macro RemoveCopy FOLDER
  !insertmacro ForEachProgram DeleteFile "${FOLDER}"
  RMDir /r "${FOLDER}\data"
  Delete "${FOLDER}\uninstall.exe"
  RMDir "${FOLDER}"
!macroend

Section "Lapvault" SecPrograms
  SectionIn RO
  SetShellVarContext current
  ; The folder may have changed on the directory page, and Lapvault may have been started since.
  ReadRegStr $R6 HKCU "Software\Lapvault" "InstallDir"
  StrCpy $R9 "$INSTDIR"
  Call WaitWhileRunning
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\lapvault.exe"
  File "${PROGRAMS}\lapvault-replay.exe"
  File "${PROGRAMS}\lapvault-import.exe"
  File "${PROGRAMS}\lapvault-live.exe"
  ; The installation files, copied into the book at each start where it lacks them. A file
  ; of an earlier version that this one no longer has goes away.
  RMDir /r "$INSTDIR\data"
  SetOutPath "$INSTDIR\data"
  File "${PROGRAMS}\data\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Lapvault.lnk" "$INSTDIR\lapvault.exe" "" "$INSTDIR\lapvault.exe" 0
  ; The laps of the games while they are driven, into the installed book, in a console window
  ; that stays open to be read, also after a refusal (a port another program holds).
  CreateShortcut "$SMPROGRAMS\Lapvault Live.lnk" "$SYSDIR\cmd.exe" '/k ""$INSTDIR\lapvault-live.exe""' "$INSTDIR\lapvault.exe" 0
  ; Installed into another folder than before: the old copy goes, so that one Lapvault is
  ; installed, the one the uninstall entry names.
  ${If} $R6 != ""
  ${AndIf} $R6 != "$INSTDIR"
    !insertmacro RemoveCopy "$R6"
  ${EndIf}
  WriteRegStr HKCU "Software\Lapvault" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lapvault"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Lapvault developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lapvault.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, as Settings -> Apps shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  SetShellVarContext current
  CreateShortcut "$DESKTOP\Lapvault.lnk" "$INSTDIR\lapvault.exe" "" "$INSTDIR\lapvault.exe" 0
SectionEnd

Section "-Desktop shortcut left out"
  SetShellVarContext current
  ${IfNot} ${SectionIsSelected} ${SecDesktop}
    Delete "$DESKTOP\Lapvault.lnk"
  ${EndIf}
SectionEnd

Function .onInit
  ; An earlier install's shortcut on the desktop stays on an upgrade, unless unticked.
  SetShellVarContext current
  ${If} ${FileExists} "$DESKTOP\Lapvault.lnk"
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
  ReadRegStr $R6 HKCU "Software\Lapvault" "InstallDir"
  StrCpy $R9 "$INSTDIR"
  Call WaitWhileRunning
FunctionEnd

Function un.onInit
  StrCpy $R6 ""
  StrCpy $R9 "$INSTDIR"
  Call un.WaitWhileRunning
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  StrCpy $R6 ""
  StrCpy $R9 "$INSTDIR"
  Call un.WaitWhileRunning
  ; A program that still cannot be removed keeps the uninstall entry, so that the uninstall can
  ; be run again; nothing is left behind without an entry that names it.
  ClearErrors
  !insertmacro ForEachProgram DeleteFile "$INSTDIR"
  ${If} ${Errors}
    SetErrorLevel ${EXIT_PROGRAM_RUNNING}
    IfSilent +2
      MessageBox MB_OK|MB_ICONEXCLAMATION "A Lapvault program could not be removed. Close Lapvault and uninstall it again."
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\Lapvault.lnk"
  Delete "$SMPROGRAMS\Lapvault Live.lnk"
  Delete "$DESKTOP\Lapvault.lnk"
  !insertmacro RemoveCopy "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Lapvault"
SectionEnd
