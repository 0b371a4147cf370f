; The Windows installer of Lapvault: a per-user install without administrator rights into the
; user's own program folder, a Start-menu entry with the program's icon (and, when chosen, one
; on the desktop), and an uninstaller that takes the programs away and leaves the book
; (Documents\Lapvault) alone. Neither replaces nor removes programs that are running: they ask
; the user to close Lapvault first, and when run quietly (/S) they change nothing and end with
; exit code 2. The book's .crr files are its own, not documents, so no file type is registered.
; The install writes the list of the files it put into the folder; an upgrade and the uninstall
; remove what such a list names and nothing else, so a folder the user chose keeps whatever
; else it holds. A folder that holds a data of someone else's is refused (quietly: exit code 2).
; makensis -DVERSION=1.0 -DVERSION_NUMBERS=1.0.0.0 -DPROGRAMS=<build folder> -DOUTFILE=<setup.exe>
;          -DDATA_FILES=<data_files.nsh> -DLICENSE=<LICENSE> lapvault.nsi
; The uninstaller is made first, so that it carries version information of its own (makensis
; gives it the installer's): with -DINNER the same script makes a program that, run, writes
; uninstall.exe beside itself; the installer (-DUNINSTALLER=<uninstall.exe>) then carries it.
; A 64-bit installer, as the programs it installs are: it needs no 32-bit layer of the system,
; which a 64-bit Wine may lack.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include StrFunc.nsh
!include WinMessages.nsh
${StrStr}
${StrRep}
!ifdef INNER
  ${UnStrRep}
!endif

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
; Where Run (Win+R) and Start find "lapvault".
!define APP_PATHS_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\lapvault.exe"
; Held by lapvault.exe while it runs; its window's class finds a Lapvault that holds none.
!define RUNNING_MUTEX "Lapvault.Program"
!define WINDOW_CLASS "Lapvault"
!define SYNCHRONIZE 0x00100000
!define EXIT_PROGRAM_RUNNING 2
; The same code for a folder the programs are not put into: the install changed nothing.
!define EXIT_FOLDER_REFUSED 2
; What the install put into its folder, one name a line relative to it; ';' starts a remark.
!define INSTALL_LIST "installed-files.txt"
; The uninstaller's copy in the temporary folder that ends an uninstall run in place; the
; length of the name's start, by which it knows itself.
!define CLEANUP_NAME "Lapvault-uninstall-ending-"
!define CLEANUP_LENGTH 26

; ForEachDataFile MACRO: the installation files of this version, by name (made by the build).
!include "${DATA_FILES}"

!define MUI_ICON "${PROGRAMS}\icons\lapvault.ico"
!define MUI_UNICON "${PROGRAMS}\icons\lapvault.ico"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\lapvault.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Lapvault"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!ifdef INNER
  !insertmacro MUI_UNPAGE_CONFIRM
  !insertmacro MUI_UNPAGE_INSTFILES
!endif
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Lapvault"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
!ifdef INNER
  VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Lapvault ${VERSION} uninstaller"
!else
  VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Lapvault ${VERSION} setup"
!endif
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "The Lapvault developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 The Lapvault developers (MIT licence)"


; The programs that a copy of Lapvault in a folder consists of.
; PREFIX: a folder and its "\", or empty for the bare names.
!macro ForEachProgram MACRO PREFIX
  !insertmacro ${MACRO} "${PREFIX}lapvault.exe"
  !insertmacro ${MACRO} "${PREFIX}lapvault.com"
  !insertmacro ${MACRO} "${PREFIX}lapvault-replay.exe"
  !insertmacro ${MACRO} "${PREFIX}lapvault-import.exe"
  !insertmacro ${MACRO} "${PREFIX}lapvault-live.exe"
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
    !insertmacro ForEachProgram BusyProgram "$R9\"
    ${If} $R6 != ""
      !insertmacro ForEachProgram BusyProgram "$R6\"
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
!ifdef INNER
  !insertmacro RunningCheck "un."
!endif

!macro DeleteFile FILE
  Delete "${FILE}"
!macroend

; Sets $0 to 1 when $1 names a file inside the folder: not empty, not rooted, no drive or
; stream (':'), no step up ('..') and no wildcard, which Delete would take as many files. The
; list sits in the user's folder, where anything may have changed it.
!macro NameCheck UN
Function ${UN}IsNameInside
  StrCpy $0 0
  StrCmp $1 "" done
  StrCpy $2 $1 1
  StrCmp $2 "\" done
  StrCmp $2 "/" done
  StrCpy $3 0
  next:
    StrCpy $2 $1 1 $3
    StrCmp $2 "" inside
    StrCmp $2 ":" done
    StrCmp $2 "*" done
    StrCmp $2 "?" done
    StrCpy $2 $1 2 $3
    StrCmp $2 ".." done
    IntOp $3 $3 + 1
    Goto next
  inside:
  StrCpy $0 1
  done:
FunctionEnd
!macroend
!insertmacro NameCheck ""
!ifdef INNER
  !insertmacro NameCheck "un."
!endif

; RemoveListed: removes from the folder $4 the files its install list names, or with $5 set to
; "data" only those in its folder data. A copy installed before the lists were written is known
; by its programs, and what it put there by name. The folders go only once empty.
!macro RemoveListed UN
Function ${UN}RemoveListed
  ClearErrors
  FileOpen $6 "$4\${INSTALL_LIST}" r
  ${If} ${Errors}
    ${If} $5 != "data"
      !insertmacro ForEachProgram DeleteFile "$4\"
      Delete "$4\uninstall.exe"
    ${EndIf}
    !insertmacro ForEachDataFile DeleteFile "$4\data\"
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileRead $6 $1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    ; Without the line's end, CR LF or LF.
    ${Do}
      StrCpy $2 $1 1 -1
      ${If} $2 == "$\r"
      ${OrIf} $2 == "$\n"
        StrCpy $1 $1 -1
      ${Else}
        ${Break}
      ${EndIf}
    ${Loop}
    StrCpy $2 $1 1
    ${If} $2 == ";"
      ${Continue}
    ${EndIf}
    StrCpy $2 $1 5
    ${If} $5 == "data"
    ${AndIf} $2 != "data\"
      ${Continue}
    ${EndIf}
    Call ${UN}IsNameInside
    ${If} $0 == 1
      Delete "$4\$1"
    ${EndIf}
  ${Loop}
  FileClose $6
FunctionEnd
!macroend
!insertmacro RemoveListed ""
!ifdef INNER
  !insertmacro RemoveListed "un."
!endif

; A copy of Lapvault is in FOLDER: what it put there goes, the folder once nothing else is in it.
!macro RemoveCopy UN FOLDER
  StrCpy $4 "${FOLDER}"
  StrCpy $5 ""
  Call ${UN}RemoveListed
  Delete "${FOLDER}\${INSTALL_LIST}"
  RMDir "${FOLDER}\data"
  RMDir "${FOLDER}"
!macroend

; Sets $0 to 1 when the folder $INSTDIR may take the programs: it holds no data, or it holds a
; Lapvault (its list, or the programs of one installed before the lists).
Function CheckFolder
  StrCpy $0 1
  ${If} ${FileExists} "$INSTDIR\data"
  ${AndIfNot} ${FileExists} "$INSTDIR\${INSTALL_LIST}"
  ${AndIfNot} ${FileExists} "$INSTDIR\lapvault.exe"
    StrCpy $0 0
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Call CheckFolder
  ${If} $0 == 0
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "$INSTDIR already holds a folder named data that is not Lapvault's.$\r$\n$\r$\nChoose another folder for Lapvault, or a new one: Lapvault keeps its installation files in a folder data of its own."
    Abort
  ${EndIf}
FunctionEnd

; The list of what the install put into the folder, written beside the files: the programs,
; the licence, the installation files, the uninstaller and the list itself.
!macro ListFile NAME
  FileWrite $6 "${NAME}$\r$\n"
!macroend
Function WriteInstallList
  ClearErrors
  FileOpen $6 "$INSTDIR\${INSTALL_LIST}.new" w
  FileWrite $6 "; Lapvault ${VERSION}: the files its installer put into this folder, which its$\r$\n"
  FileWrite $6 "; uninstaller and the next install remove. Anything else here is left alone.$\r$\n"
  !insertmacro ForEachProgram ListFile ""
  !insertmacro ListFile "LICENSE.txt"
  !insertmacro ForEachDataFile ListFile "data\"
  !insertmacro ListFile "uninstall.exe"
  !insertmacro ListFile "${INSTALL_LIST}"
  FileClose $6
  ; A list cut short would leave files that no uninstall takes away.
  ${If} ${Errors}
    Abort "The list of the installed files cannot be written."
  ${EndIf}
  Delete "$INSTDIR\${INSTALL_LIST}"
  Rename "$INSTDIR\${INSTALL_LIST}.new" "$INSTDIR\${INSTALL_LIST}"
FunctionEnd

; The user's own PATH (HKCU\Environment), with the folder $1 put at its end or taken out of it;
; the other folders stay as they are. A PATH longer than the installer's strings is left alone
; rather than cut short.
!macro PathFunctions UN
Function ${UN}ReadPath
  ReadRegStr $0 HKCU "Environment" "Path"
  StrLen $2 $0
  IntOp $3 ${NSIS_MAX_STRLEN} - 2
  StrCpy $4 1
  ${If} $2 >= $3
    StrCpy $4 0
  ${EndIf}
FunctionEnd

Function ${UN}WritePath
  ${If} $0 == ""
    DeleteRegValue HKCU "Environment" "Path"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $0
  ${EndIf}
  ; Programs started from now on, cmd among them, read the new PATH.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
FunctionEnd

Function ${UN}RemoveFromPath
  Call ${UN}ReadPath
  ${If} $4 == 0
  ${OrIf} $0 == ""
    Return
  ${EndIf}
  !if "${UN}" == "un."
    ${UnStrRep} $2 ";$0;" ";$1;" ";"
  !else
    ${StrRep} $2 ";$0;" ";$1;" ";"
  !endif
  ${If} $2 == ";$0;"
    Return
  ${EndIf}
  ; Without the separators put around it.
  StrCpy $2 $2 "" 1
  StrCpy $2 $2 -1
  StrCpy $0 $2
  Call ${UN}WritePath
FunctionEnd
!macroend
!insertmacro PathFunctions ""
!ifdef INNER
  !insertmacro PathFunctions "un."
!endif

Function AddToPath
  Call ReadPath
  ${If} $4 == 0
    IfSilent +2
      MessageBox MB_OK|MB_ICONINFORMATION "Your PATH is too long for the installer to change it safely. To start Lapvault from the Command Prompt, add $1 to it yourself."
    Return
  ${EndIf}
  ${StrStr} $2 ";$0;" ";$1;"
  ${If} $2 != ""
    Return
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 "$1"
  ${Else}
    StrCpy $0 "$0;$1"
  ${EndIf}
  Call WritePath
FunctionEnd

Section "Lapvault" SecPrograms
  SectionIn RO
  SetShellVarContext current
  ; The folder may have changed on the directory page, and Lapvault may have been started since.
  ReadRegStr $R6 HKCU "Software\Lapvault" "InstallDir"
  StrCpy $R9 "$INSTDIR"
  Call WaitWhileRunning
  Call CheckFolder
  ${If} $0 == 0
    SetErrorLevel ${EXIT_FOLDER_REFUSED}
    Abort "$INSTDIR holds a folder data that is not Lapvault's."
  ${EndIf}
  ; An installation file of the copy in this folder that this version no longer has goes away;
  ; the rest are written again.
  StrCpy $4 "$INSTDIR"
  StrCpy $5 "data"
  Call RemoveListed
  ; The program that writes the uninstaller carries none of the files.
  !ifndef INNER
    SetOutPath "$INSTDIR"
    File "${PROGRAMS}\lapvault.exe"
    File "${PROGRAMS}\lapvault.com"
    File "${PROGRAMS}\lapvault-replay.exe"
    File "${PROGRAMS}\lapvault-import.exe"
    File "${PROGRAMS}\lapvault-live.exe"
    File "/oname=LICENSE.txt" "${LICENSE}"
    ; The installation files, copied into the book at each start where it lacks them.
    SetOutPath "$INSTDIR\data"
    File "${PROGRAMS}\data\*.*"
    SetOutPath "$INSTDIR"
    File "/oname=uninstall.exe" "${UNINSTALLER}"
  !endif
  Call WriteInstallList
  ; Installed into another folder than before: the old copy goes, so that one Lapvault is
  ; installed, the one the uninstall entry names.
  ${If} $R6 != ""
  ${AndIf} $R6 != "$INSTDIR"
    !insertmacro RemoveCopy "" "$R6"
    StrCpy $1 "$R6"
    Call RemoveFromPath
  ${EndIf}
  WriteRegStr HKCU "${APP_PATHS_KEY}" "" "$INSTDIR\lapvault.exe"
  WriteRegStr HKCU "${APP_PATHS_KEY}" "Path" "$INSTDIR"
  WriteRegStr HKCU "Software\Lapvault" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lapvault"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Lapvault developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lapvault.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; In place (_?=), so that whoever runs it waits for the uninstall and gets its exit code.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, as Settings -> Apps shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Made with the others' choices in "-Shortcuts".
Section /o "Desktop shortcut" SecDesktop
SectionEnd

Section /o "Lapvault on the PATH (for the Command Prompt)" SecPath
  StrCpy $1 "$INSTDIR"
  Call AddToPath
  WriteRegDWORD HKCU "Software\Lapvault" "OnPath" 1
SectionEnd

Section /o "Open report.pdf in your PDF viewer after printing (p)" SecOpenReport
  WriteRegDWORD HKCU "Software\Lapvault" "OpenReport" 1
SectionEnd

; The Start-menu entry, and the desktop's when ticked (an earlier one goes when not); with the
; report's option, they start Lapvault with --open-report.
Section "-Shortcuts"
  SetShellVarContext current
  StrCpy $0 ""
  ${If} ${SectionIsSelected} ${SecOpenReport}
    StrCpy $0 "--open-report"
  ${Else}
    DeleteRegValue HKCU "Software\Lapvault" "OpenReport"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\Lapvault.lnk" "$INSTDIR\lapvault.exe" "$0" "$INSTDIR\lapvault.exe" 0
  ; The laps of the games while they are driven, into the installed book, in a console window
  ; that stays open to be read, also after a refusal (a port another program holds).
  CreateShortcut "$SMPROGRAMS\Lapvault Live.lnk" "$SYSDIR\cmd.exe" '/k ""$INSTDIR\lapvault-live.exe""' "$INSTDIR\lapvault.exe" 0
  ${If} ${SectionIsSelected} ${SecDesktop}
    CreateShortcut "$DESKTOP\Lapvault.lnk" "$INSTDIR\lapvault.exe" "$0" "$INSTDIR\lapvault.exe" 0
  ${Else}
    Delete "$DESKTOP\Lapvault.lnk"
  ${EndIf}
SectionEnd

Section "-PATH left out"
  ${IfNot} ${SectionIsSelected} ${SecPath}
    StrCpy $1 "$INSTDIR"
    Call RemoveFromPath
    DeleteRegValue HKCU "Software\Lapvault" "OnPath"
  ${EndIf}
SectionEnd

Function .onInit
  !ifdef INNER
    WriteUninstaller "$EXEDIR\uninstall.exe"
    SetErrorLevel 0
    Quit
  !endif
  ; An earlier install's shortcut on the desktop stays on an upgrade, unless unticked, and so
  ; do its folder on the PATH and its report option. Quietly, /PATH puts the folder there and
  ; /OPENREPORT gives the shortcuts the report option.
  SetShellVarContext current
  ${If} ${FileExists} "$DESKTOP\Lapvault.lnk"
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
  ReadRegDWORD $0 HKCU "Software\Lapvault" "OnPath"
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/PATH" $2
  ${If} $0 == 1
  ${OrIfNot} ${Errors}
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
  ReadRegDWORD $0 HKCU "Software\Lapvault" "OpenReport"
  ClearErrors
  ${GetOptions} $1 "/OPENREPORT" $2
  ${If} $0 == 1
  ${OrIfNot} ${Errors}
    !insertmacro SelectSection ${SecOpenReport}
  ${EndIf}
  ReadRegStr $R6 HKCU "Software\Lapvault" "InstallDir"
  StrCpy $R9 "$INSTDIR"
  Call WaitWhileRunning
  ; Quietly the folder is the one given (/D=) or the last one: nobody can choose another.
  ${If} ${Silent}
    Call CheckFolder
    ${If} $0 == 0
      SetErrorLevel ${EXIT_FOLDER_REFUSED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

!ifdef INNER
; The copy that an uninstall run in place leaves behind: once that uninstaller has ended (its
; file can be deleted), the folder goes too when nothing else is in it. It waits up to a minute.
Function un.CleanUp
  ${For} $0 1 600
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
  RMDir "$INSTDIR"
FunctionEnd

Function un.onInit
  StrCpy $0 $EXEFILE ${CLEANUP_LENGTH}
  ${If} $0 == "${CLEANUP_NAME}"
    Call un.CleanUp
    Quit
  ${EndIf}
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
  !insertmacro ForEachProgram DeleteFile "$INSTDIR\"
  ${If} ${Errors}
    SetErrorLevel ${EXIT_PROGRAM_RUNNING}
    IfSilent +2
      MessageBox MB_OK|MB_ICONEXCLAMATION "A Lapvault program could not be removed. Close Lapvault and uninstall it again."
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\Lapvault.lnk"
  Delete "$SMPROGRAMS\Lapvault Live.lnk"
  Delete "$DESKTOP\Lapvault.lnk"
  !insertmacro RemoveCopy "un." "$INSTDIR"
  StrCpy $1 "$INSTDIR"
  Call un.RemoveFromPath
  DeleteRegKey HKCU "${APP_PATHS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Lapvault"
  ; Run in place (_?=, as the quiet command runs it, so that its caller waits for it and gets
  ; its exit code), the uninstaller's own file stays open until it ends: a copy of it in the
  ; temporary folder waits for that and takes the file and the folder away.
  ${If} $EXEDIR == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
    System::Call 'kernel32::GetCurrentProcessId() i .r7'
    CopyFiles /SILENT "$EXEPATH" "$TEMP\${CLEANUP_NAME}$7.exe"
    Exec '"$TEMP\${CLEANUP_NAME}$7.exe" /S _?=$INSTDIR'
  ${EndIf}
SectionEnd
!endif
