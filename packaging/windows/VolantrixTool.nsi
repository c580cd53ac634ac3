; VolantrixTool's setup program for Windows: one installer for every program that the payload
; folder holds. makensis builds it (packaging/windows/make-installer prepares the payload and
; calls it) with these symbols:
;   VX_VERSION         the version, e.g. 0.394
;   VX_VERSION4        the same with four numbers, e.g. 0.394.0.0 (the file's version resource)
;   VX_PAYLOAD         the folder installed as it is: volantrix-convert.exe, the manual pages,
;                      README, licence, and, when built, VolantrixTool.exe, volantrix-view.exe
;                      with Qt's files and the fonts
;   VX_UNINSTALL_LIST  the generated list of the payload's files and folders that the
;                      uninstaller removes again
;   VX_OUTFILE         the setup program to write
;
; Installs for all users into %ProgramFiles%\VolantrixTool, or for the current user alone
; without administrator rights (%LOCALAPPDATA%\Programs\VolantrixTool). Switches for silent
; use besides NSIS's own /S and /D=FOLDER: /AllUsers or /CurrentUser, /AddToPath,
; /NoFileAssociation; the uninstaller takes /S and /RemoveUserData.

Unicode true
; The programs are 64-bit, and so is their setup: no registry or folder redirection.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VX_VERSION | VX_VERSION4 | VX_PAYLOAD | VX_UNINSTALL_LIST | VX_OUTFILE
  !error "VX_VERSION, VX_VERSION4, VX_PAYLOAD, VX_UNINSTALL_LIST and VX_OUTFILE must be given"
!endif
!ifndef VX_PUBLISHER
  !define VX_PUBLISHER "VolantrixTool-Entwickler"
!endif

!define VX_NAME "VolantrixTool"
!define VX_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VolantrixTool"
!define VX_UNINSTALLER "uninstall.exe"
; The viewer's entry for logs: a file type of its own, offered in "Öffnen mit" for .csv files,
; and a command in the context menu of the files whose names start with VXL. Windows chooses the
; program that opens a file by its extension alone, and .csv belongs to the spreadsheet.
!define VX_PROGID "VolantrixTool.Flugdaten"
!define VX_VERB "VolantrixTool.Flugansicht"
!define VX_CSV_VERB_KEY "Software\Classes\SystemFileAssociations\.csv\shell\${VX_VERB}"

!if /FileExists "${VX_PAYLOAD}/VolantrixTool.exe"
  !define VX_HAS_TOOL
!endif
!if /FileExists "${VX_PAYLOAD}/volantrix-view.exe"
  !define VX_HAS_VIEWER
!endif

Name "${VX_NAME}"
OutFile "${VX_OUTFILE}"
BrandingText "${VX_NAME} ${VX_VERSION}"
VIProductVersion "${VX_VERSION4}"
VIAddVersionKey /LANG=1031 "ProductName" "${VX_NAME}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VX_VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VX_VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "Installation von ${VX_NAME} ${VX_VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "${VX_PUBLISHER}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GPL-3.0-or-later"

; All users or only the current one: the user chooses where the account may; a silent install
; takes /AllUsers or /CurrentUser. An earlier installation's place is offered again.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${VX_NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${VX_UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${VX_UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION KeepFolderFromCommandLine
; The uninstaller finds its mode from where its own entry is (un.onInit).
!define MULTIUSER_NOUNINSTALL
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Für die Installation von ${VX_NAME} sind Administratorrechte nötig."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Für die Installation von ${VX_NAME} sind mindestens Hauptbenutzerrechte nötig."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Ihr Benutzerkonto hat nicht die Rechte, ${VX_NAME} für alle Benutzer dieses Computers zu installieren."
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include Sections.nsh
!include x64.nsh

!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!insertmacro MUI_PAGE_WELCOME
; The GPL asks for no consent: the page only shows it.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(VX_LICENCE_BOTTOM)"
!insertmacro MUI_PAGE_LICENSE "${VX_PAYLOAD}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

LangString VX_LICENCE_BOTTOM ${LANG_GERMAN} "${VX_NAME} ist freie Software unter der GNU General Public License, Version 3 oder neuer. Sie dürfen es ohne Zustimmung zu dieser Lizenz benutzen."
LangString VX_SECTION_PROGRAMS ${LANG_GERMAN} "${VX_NAME}"
LangString VX_SECTION_PROGRAMS_TEXT ${LANG_GERMAN} "Die Programme, ihre Anleitungen und die Einträge im Startmenü."
LangString VX_SECTION_ASSOCIATION ${LANG_GERMAN} "Logs mit der Flugansicht öffnen"
LangString VX_SECTION_ASSOCIATION_TEXT ${LANG_GERMAN} "Bietet die Flugansicht für die Volantrix-Logs (VXL?????.CSV) im Kontextmenü und unter $\"Öffnen mit$\" an."
LangString VX_SECTION_PATH ${LANG_GERMAN} "volantrix-convert im Suchpfad (PATH)"
LangString VX_SECTION_PATH_TEXT ${LANG_GERMAN} "Nimmt den Programmordner in den Suchpfad (PATH) Ihres Benutzerkontos auf, damit volantrix-convert in der Eingabeaufforderung läuft."
LangString VX_SECTION_USERDATA ${LANG_GERMAN} "Einstellungen und Flugbuch löschen"
LangString VX_SECTION_USERDATA_TEXT ${LANG_GERMAN} "Löscht VolantrixTool.ini, VolantrixTool-Flugansicht.ini, das Flugbuch mit seinen kopierten Logs und die zwischengespeicherten Kartenkacheln. Ohne Haken bleiben sie für eine spätere Installation erhalten."
LangString VX_SECTION_UNPROGRAMS ${LANG_GERMAN} "${VX_NAME}"
LangString VX_OPEN_WITH_VIEWER ${LANG_GERMAN} "Mit VolantrixTool Flugansicht öffnen"
LangString VX_LOG_TYPE ${LANG_GERMAN} "Volantrix-Log"
LangString VX_NEEDS_64BIT ${LANG_GERMAN} "${VX_NAME} läuft nur unter 64-Bit-Windows."
LangString VX_OLD_UNINSTALL_FAILED ${LANG_GERMAN} "Die vorhandene Installation in $0 ließ sich nicht entfernen. Die Installation wird abgebrochen."
LangString VX_PATH_FAILED ${LANG_GERMAN} "Der Suchpfad (PATH) ließ sich nicht ändern; er bleibt, wie er war."
LangString VX_UNINSTALL_NEEDS_ADMIN ${LANG_GERMAN} "${VX_NAME} ist für alle Benutzer installiert; nur ein Administrator kann es entfernen."
LangString VX_SHORTCUT_TOOL ${LANG_GERMAN} "VolantrixTool"
LangString VX_SHORTCUT_VIEWER ${LANG_GERMAN} "VolantrixTool Flugansicht"
LangString VX_SHORTCUT_TOOL_TEXT ${LANG_GERMAN} "Setup-Datei und M-Link-Adressen des Volantrix erstellen, Logs konvertieren"
LangString VX_SHORTCUT_VIEWER_TEXT ${LANG_GERMAN} "Volantrix-Logs als Flugbahn und Diagramme ansehen"

Var CommandLineFolder

; ---------------------------------------------------------------------------------------------
; The user's PATH (HKCU\Environment, value Path). The value is handled in memory through the
; registry functions, never as an NSIS string: NSIS's strings end at ${NSIS_MAX_STRLEN}
; characters, and a longer PATH read into one would be written back cut short. Its type
; (REG_EXPAND_SZ or REG_SZ) and every other entry stay as they are.

!define VX_HKCU -2147483647 ; HKEY_CURRENT_USER, sign-extended as Windows does for a handle
!define VX_KEY_RW 0x20007   ; KEY_READ | KEY_SET_VALUE

!macro VX_FIND_IN_PATH_LIST PREFIX
; Takes the folder (top of the stack) and the address of a PATH value in memory; leaves the
; address of the last place where the folder stands as an entry (0 when it does not) in a new
; list ";value;", and on top of it that list, which the caller frees. An entry matches in any
; letter case, with or without a closing backslash.
Function ${PREFIX}FindInPathList
  Exch $R0 ; the folder
  Exch
  Exch $R1 ; the value
  Push $R2 ; the list
  Push $R3 ; a match
  Push $R4 ; the entry looked for
  Push $R5
  Push $R6 ; the last match
  System::Call 'kernel32::lstrlenW(p R1) i .R2'
  IntOp $R2 $R2 + 3
  IntOp $R2 $R2 * 2
  System::Alloc $R2
  Pop $R2
  System::Call 'kernel32::lstrcpyW(p R2, w ";")'
  System::Call 'kernel32::lstrcatW(p R2, p R1)'
  System::Call 'kernel32::lstrcatW(p R2, w ";")'
  StrCpy $R6 0
  ${For} $R5 1 2
    ${If} $R5 = 1
      StrCpy $R4 ";$R0;"
    ${Else}
      StrCpy $R4 ";$R0\;"
    ${EndIf}
    StrCpy $R3 $R2
    ${Do}
      System::Call 'shlwapi::StrStrIW(p R3, w R4) p .R3'
      ${If} $R3 P= 0
        ${Break}
      ${EndIf}
      ${If} $R3 Z> $R6
        StrCpy $R6 $R3
      ${EndIf}
      IntPtrOp $R3 $R3 + 2
    ${Loop}
  ${Next}
  StrCpy $R0 $R6
  StrCpy $R1 $R2
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Exch $R1 ; the list, under
  Exch
  Exch $R0 ; the place, on top
FunctionEnd
!macroend
!insertmacro VX_FIND_IN_PATH_LIST ""
!insertmacro VX_FIND_IN_PATH_LIST "un."

; Appends the folder on the stack to the user's PATH unless it is there already. Leaves "1" on
; the stack when it appended it, "0" when it was there, "error" when the PATH could not be read
; or written (then it is unchanged).
Function AppendToUserPath
  Exch $R0 ; the folder
  Push $R1 ; the key
  Push $R2 ; results and figures
  Push $R3 ; the value in memory
  Push $R4 ; its type
  Push $R5 ; its size in bytes
  Push $R6
  Push $R7 ; what this function leaves
  StrCpy $R7 "error"
  StrCpy $R3 0
  System::Call 'advapi32::RegCreateKeyExW(p ${VX_HKCU}, w "Environment", i 0, p 0, i 0, i ${VX_KEY_RW}, p 0, *p .R1, p 0) i .R2'
  ${If} $R2 <> 0
    Goto append_done
  ${EndIf}
  ; Its size and type; a user without a PATH gets one of the type Windows gives it.
  System::Call 'advapi32::RegQueryValueExW(p R1, w "Path", p 0, *i .R4, p 0, *i 0 R5) i .R2'
  ${If} $R2 = 2 ; ERROR_FILE_NOT_FOUND
    StrCpy $R4 2 ; REG_EXPAND_SZ
    StrCpy $R5 0
  ${ElseIf} $R2 <> 0
    Goto append_close
  ${ElseIf} $R4 <> 1 ; REG_SZ
  ${AndIf} $R4 <> 2
    Goto append_close
  ${EndIf}
  ; Room for the value, a separator, the folder and the terminating zero; zero-filled, so a
  ; value stored without its terminator ends too.
  StrLen $R2 $R0
  IntOp $R2 $R2 + 4
  IntOp $R2 $R2 * 2
  IntOp $R2 $R2 + $R5
  System::Alloc $R2
  Pop $R3
  ${If} $R5 > 0
    System::Call 'advapi32::RegQueryValueExW(p R1, w "Path", p 0, p 0, p R3, *i R5 R5) i .R2'
    ${If} $R2 <> 0
      Goto append_close
    ${EndIf}
  ${EndIf}
  Push $R3
  Push $R0
  Call FindInPathList
  Pop $R2 ; where the folder stands, 0 when nowhere
  Pop $R6 ; the list ";value;", only searched
  System::Free $R6
  ${If} $R2 P<> 0
    StrCpy $R7 0
    Goto append_close
  ${EndIf}
  ; A separator unless the value is empty or ends with one.
  System::Call 'kernel32::lstrlenW(p R3) i .R2'
  ${If} $R2 > 0
    IntOp $R2 $R2 - 1
    IntOp $R2 $R2 * 2
    IntPtrOp $R2 $R3 + $R2
    System::Call '*$R2(&w1 .R2)'
    ${If} $R2 != ";"
      System::Call 'kernel32::lstrcatW(p R3, w ";")'
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::lstrcatW(p R3, w R0)'
  System::Call 'kernel32::lstrlenW(p R3) i .R2'
  IntOp $R2 $R2 + 1
  IntOp $R2 $R2 * 2
  System::Call 'advapi32::RegSetValueExW(p R1, w "Path", i 0, i R4, p R3, i R2) i .R2'
  ${If} $R2 = 0
    StrCpy $R7 1
  ${EndIf}
append_close:
  System::Call 'advapi32::RegCloseKey(p R1)'
append_done:
  ${If} $R3 P<> 0
    System::Free $R3
  ${EndIf}
  StrCpy $R0 $R7
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd



; Removes the last entry of the folder on the stack from the user's PATH. Leaves "1" when it
; removed one, "0" when there was none, "error" when the PATH could not be written.
Function un.RemoveFromUserPath
  Exch $R0 ; the folder
  Push $R1 ; the key
  Push $R2 ; results and figures
  Push $R3 ; the value in memory
  Push $R4 ; its type
  Push $R5 ; its size in bytes, then places in the list
  Push $R6 ; the list ";value;"
  Push $R7 ; what this function leaves
  Push $R8
  StrCpy $R7 0
  StrCpy $R3 0
  StrCpy $R6 0
  System::Call 'advapi32::RegOpenKeyExW(p ${VX_HKCU}, w "Environment", i 0, i ${VX_KEY_RW}, *p .R1) i .R2'
  ${If} $R2 <> 0
    Goto remove_done
  ${EndIf}
  System::Call 'advapi32::RegQueryValueExW(p R1, w "Path", p 0, *i .R4, p 0, *i 0 R5) i .R2'
  ${If} $R2 <> 0
  ${OrIf} $R5 = 0
    Goto remove_close
  ${EndIf}
  ${If} $R4 <> 1
  ${AndIf} $R4 <> 2
    Goto remove_close
  ${EndIf}
  IntOp $R2 $R5 + 4
  System::Alloc $R2
  Pop $R3
  System::Call 'advapi32::RegQueryValueExW(p R1, w "Path", p 0, p 0, p R3, *i R5 R5) i .R2'
  ${If} $R2 <> 0
    StrCpy $R7 "error"
    Goto remove_close
  ${EndIf}
  Push $R3
  Push $R0
  Call un.FindInPathList
  Pop $R2 ; where the entry starts, at its leading ";"
  Pop $R6
  ${If} $R2 P= 0
    Goto remove_close
  ${EndIf}
  ; The entry goes with its leading separator; the one after it stays.
  StrLen $R5 $R0
  IntOp $R5 $R5 + 1
  IntOp $R5 $R5 * 2
  IntPtrOp $R5 $R2 + $R5
  System::Call '*$R5(&w1 .R8)'
  ${If} $R8 == "\"
    IntPtrOp $R5 $R5 + 2
  ${EndIf}
  System::Call 'kernel32::lstrlenW(p R5) i .R8'
  IntOp $R8 $R8 + 1
  IntOp $R8 $R8 * 2
  System::Call 'kernel32::RtlMoveMemory(p R2, p R5, p R8)'
  ; The list without its first and last separator is the new value; an empty one goes.
  System::Call 'kernel32::lstrlenW(p R6) i .R8'
  ${If} $R8 <= 2
    System::Call 'advapi32::RegDeleteValueW(p R1, w "Path") i .R2'
  ${Else}
    IntOp $R8 $R8 - 1
    IntOp $R8 $R8 * 2
    IntPtrOp $R5 $R6 + $R8
    System::Call '*$R5(&i2 0)'
    IntPtrOp $R5 $R6 + 2
    System::Call 'advapi32::RegSetValueExW(p R1, w "Path", i 0, i R4, p R5, i R8) i .R2'
  ${EndIf}
  ${If} $R2 = 0
    StrCpy $R7 1
  ${Else}
    StrCpy $R7 "error"
  ${EndIf}
remove_close:
  System::Call 'advapi32::RegCloseKey(p R1)'
remove_done:
  ${If} $R3 P<> 0
    System::Free $R3
  ${EndIf}
  ${If} $R6 P<> 0
    System::Free $R6
  ${EndIf}
  StrCpy $R0 $R7
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

; Programs started from now on see the changed PATH and file types.
!macro VX_ANNOUNCE_CHANGES
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)' ; SHCNE_ASSOCCHANGED
!macroend

; ---------------------------------------------------------------------------------------------
; Installer

; A folder given with /D= is kept whichever mode MultiUser.nsh sets afterwards.
Function KeepFolderFromCommandLine
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd


; Removes an earlier installation of this context with its own uninstaller, silently and
; keeping the user's settings, so that no file of the older version stays behind.
Function RemoveEarlierInstallation
  ReadRegStr $0 SHCTX "${VX_UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\${VX_UNINSTALLER}"
    Return
  ${EndIf}
  DetailPrint "Entferne die vorhandene Installation in $0"
  ClearErrors
  ExecWait '"$0\${VX_UNINSTALLER}" /S _?=$0' $1
  ${If} ${Errors}
  ${OrIf} $1 <> 0
    MessageBox MB_OK|MB_ICONSTOP "$(VX_OLD_UNINSTALL_FAILED)" /SD IDOK
    Abort
  ${EndIf}
  ; Run in place, the old uninstaller leaves itself and its folder.
  Delete "$0\${VX_UNINSTALLER}"
  RMDir "$0"
FunctionEnd

Section "$(VX_SECTION_PROGRAMS)" SectionPrograms
  SectionIn RO
  Call RemoveEarlierInstallation
  SetOutPath "$INSTDIR"
  File /r "${VX_PAYLOAD}/*"
  WriteUninstaller "$INSTDIR\${VX_UNINSTALLER}"

  ; Start-menu entries for the programs this installer brings.
  !ifdef VX_HAS_TOOL
    CreateShortcut "$SMPROGRAMS\$(VX_SHORTCUT_TOOL).lnk" "$INSTDIR\VolantrixTool.exe" "" \
      "$INSTDIR\VolantrixTool.exe" 0 SW_SHOWNORMAL "" "$(VX_SHORTCUT_TOOL_TEXT)"
  !endif
  !ifdef VX_HAS_VIEWER
    CreateShortcut "$SMPROGRAMS\$(VX_SHORTCUT_VIEWER).lnk" "$INSTDIR\volantrix-view.exe" "" \
      "$INSTDIR\volantrix-view.exe" 0 SW_SHOWNORMAL "" "$(VX_SHORTCUT_VIEWER_TEXT)"
  !endif

  ; The entry in "Apps & Features" (HKLM for all users, HKCU for one).
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "DisplayName" "${VX_NAME}"
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "DisplayVersion" "${VX_VERSION}"
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "Publisher" "${VX_PUBLISHER}"
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${VX_UNINSTALLER}"'
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${VX_UNINSTALLER}" /S'
  !ifdef VX_HAS_TOOL
    WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\VolantrixTool.exe,0"
  !else
    WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${VX_UNINSTALLER},0"
  !endif
  WriteRegDWORD SHCTX "${VX_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${VX_UNINSTALL_KEY}" "NoRepair" 1
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "PathEntry" 0
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${VX_UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

!ifdef VX_HAS_VIEWER
Section "$(VX_SECTION_ASSOCIATION)" SectionAssociation
  WriteRegStr SHCTX "Software\Classes\${VX_PROGID}" "" "$(VX_LOG_TYPE)"
  WriteRegStr SHCTX "Software\Classes\${VX_PROGID}\DefaultIcon" "" "$INSTDIR\volantrix-view.exe,0"
  WriteRegStr SHCTX "Software\Classes\${VX_PROGID}\shell\open\command" "" '"$INSTDIR\volantrix-view.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.csv\OpenWithProgids" "${VX_PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\volantrix-view.exe" "FriendlyAppName" "$(VX_SHORTCUT_VIEWER)"
  WriteRegStr SHCTX "Software\Classes\Applications\volantrix-view.exe\SupportedTypes" ".csv" ""
  WriteRegStr SHCTX "Software\Classes\Applications\volantrix-view.exe\shell\open\command" "" '"$INSTDIR\volantrix-view.exe" "%1"'
  WriteRegStr SHCTX "${VX_CSV_VERB_KEY}" "" "$(VX_OPEN_WITH_VIEWER)"
  WriteRegStr SHCTX "${VX_CSV_VERB_KEY}" "Icon" "$INSTDIR\volantrix-view.exe,0"
  WriteRegStr SHCTX "${VX_CSV_VERB_KEY}" "AppliesTo" 'System.FileName:~<"VXL"'
  WriteRegStr SHCTX "${VX_CSV_VERB_KEY}\command" "" '"$INSTDIR\volantrix-view.exe" "%1"'
  !insertmacro VX_ANNOUNCE_CHANGES
SectionEnd
!endif

Section /o "$(VX_SECTION_PATH)" SectionPath
  Push "$INSTDIR"
  Call AppendToUserPath
  Pop $0
  ${If} $0 == "error"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(VX_PATH_FAILED)" /SD IDOK
  ${Else}
    ; Only an entry this installation made is removed with it.
    WriteRegStr SHCTX "${VX_UNINSTALL_KEY}" "PathEntry" $0
    !insertmacro VX_ANNOUNCE_CHANGES
  ${EndIf}
SectionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "$(VX_NEEDS_64BIT)" /SD IDOK
    Abort
  ${EndIf}
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AddToPath" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionPath}
  ${EndIf}
  ; An update keeps the earlier choice of the PATH entry.
  ReadRegStr $1 SHCTX "${VX_UNINSTALL_KEY}" "PathEntry"
  ${If} $1 == 1
    !insertmacro SelectSection ${SectionPath}
  ${EndIf}
  !ifdef VX_HAS_VIEWER
    ClearErrors
    ${GetOptions} $0 "/NoFileAssociation" $1
    ${IfNot} ${Errors}
      !insertmacro UnselectSection ${SectionAssociation}
    ${EndIf}
  !endif
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionPrograms} "$(VX_SECTION_PROGRAMS_TEXT)"
  !ifdef VX_HAS_VIEWER
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionAssociation} "$(VX_SECTION_ASSOCIATION_TEXT)"
  !endif
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionPath} "$(VX_SECTION_PATH_TEXT)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; ---------------------------------------------------------------------------------------------
; Uninstaller


Section "un.$(VX_SECTION_UNPROGRAMS)" SectionUnPrograms
  SectionIn RO
  ReadRegStr $0 SHCTX "${VX_UNINSTALL_KEY}" "PathEntry"
  ${If} $0 == 1
    Push "$INSTDIR"
    Call un.RemoveFromUserPath
    Pop $0
    ${If} $0 == "error"
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(VX_PATH_FAILED)" /SD IDOK
    ${EndIf}
  ${EndIf}

  ; The file type, the "Öffnen mit" entry and the context-menu command of the logs.
  DeleteRegKey SHCTX "Software\Classes\${VX_PROGID}"
  DeleteRegValue SHCTX "Software\Classes\.csv\OpenWithProgids" "${VX_PROGID}"
  DeleteRegKey /IfEmpty SHCTX "Software\Classes\.csv\OpenWithProgids"
  DeleteRegKey /IfEmpty SHCTX "Software\Classes\.csv"
  DeleteRegKey SHCTX "Software\Classes\Applications\volantrix-view.exe"
  DeleteRegKey SHCTX "${VX_CSV_VERB_KEY}"
  DeleteRegKey /IfEmpty SHCTX "Software\Classes\SystemFileAssociations\.csv\shell"
  DeleteRegKey /IfEmpty SHCTX "Software\Classes\SystemFileAssociations\.csv"

  Delete "$SMPROGRAMS\$(VX_SHORTCUT_TOOL).lnk"
  Delete "$SMPROGRAMS\$(VX_SHORTCUT_VIEWER).lnk"

  ; Exactly the files and folders this installer put there: a folder that holds anything
  ; else stays.
  !include "${VX_UNINSTALL_LIST}"
  Delete "$INSTDIR\${VX_UNINSTALLER}"
  RMDir "$INSTDIR"

  DeleteRegKey SHCTX "${VX_UNINSTALL_KEY}"
  !insertmacro VX_ANNOUNCE_CHANGES
SectionEnd

; The user's own files, in the places the programs keep them: the settings files beside each
; other in %APPDATA%; the logbook and its copied logs in the viewer's data folder (Qt's
; AppDataLocation: %APPDATA%\<application>, as the viewer names no organisation); the map tiles
; below Qt's GenericCacheLocation, %LOCALAPPDATA%\cache.
Section /o "un.$(VX_SECTION_USERDATA)" SectionUserData
  SetShellVarContext current
  Delete "$APPDATA\VolantrixTool.ini"
  Delete "$APPDATA\VolantrixTool-Flugansicht.ini"
  RMDir /r "$APPDATA\volantrix-view"
  RMDir /r "$LOCALAPPDATA\cache\volantrix-view"
SectionEnd

Function un.onInit
  ; All users when the machine's entry names this folder, else the current user.
  ReadRegStr $0 HKLM "${VX_UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "$(VX_UNINSTALL_NEEDS_ADMIN)" /SD IDOK
      Quit
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RemoveUserData" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionUserData}
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionUnPrograms} "$(VX_SECTION_PROGRAMS_TEXT)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionUserData} "$(VX_SECTION_USERDATA_TEXT)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
