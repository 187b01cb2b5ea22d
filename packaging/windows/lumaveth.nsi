; The setup of Lumaveth for Windows, made by makensis from the MinGW-w64 build:
;   makensis -DVERSION=0.1.0 -DPUBLISHER=... -DPROGRAM=lumaveth.exe -DLAUNCHER=lumaveth-start.exe
;            -DUNINSTALL_FRONT=uninstall.exe -DDATA=data -DICON=lumaveth.ico
;            -DOUTFILE=lumaveth-0.1.0-setup.exe lumaveth.nsi
;
; A per-user installation (no administrator rights): the program into the user's programs folder
; (%LOCALAPPDATA%\Programs\Lumaveth), a Start menu entry and, if asked, a desktop shortcut, both
; starting lumaveth-start.exe, which runs the program in the user's own folder
; %LOCALAPPDATA%\Lumaveth (settings and screenshots). An entry in the list of installed programs
; (HKCU ...\Uninstall\Lumaveth) with the uninstaller. The uninstaller removes exactly the files,
; shortcuts and registry keys the setup made; the user's folder stays unless they ask for its
; removal (the uninstaller's second choice, or /RemoveUserData on its command line).
;
; The entry runs uninstall.exe, a front of our own (packaging/windows/uninstall.cpp): it runs this
; script's uninstaller, installed as uninstall.dat, from a copy in %TEMP% with _?=folder, waits for
; it and ends with its exit code, and once it has removed Lumaveth takes its own file (which the
; uninstaller cannot delete while it runs) and the emptied folder away.
;
; Nothing is changed while Lumaveth runs from the installation's folder (its lumaveth.exe or
; lumaveth-start.exe cannot be opened for writing): the setup and the uninstaller say which program
; is running and offer to retry once it is closed; cancelled, or under /S, they end with exit code 2
; and leave the installation as it was; uninstall.exe hands that exit code to its caller. A file
; the setup cannot replace for another reason also ends it with exit code 2 and a message.
;
; Command line: /S silent; /Desktop also makes the desktop shortcut; /D=folder another folder.
; A 64-bit setup for the 64-bit program: it runs wherever the program does (Wine too without its
; 32-bit half).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumaveth"
!define SETTINGS_KEY "Software\Lumaveth"
!define USER_FOLDER "$LOCALAPPDATA\Lumaveth"

Name "Lumaveth ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lumaveth"
; An upgrade goes where the last installation went.
InstallDirRegKey HKCU "${SETTINGS_KEY}" "InstallDir"
BrandingText "Lumaveth ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Lumaveth"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Lumaveth ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\lumaveth-start.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "$(UninstallUserDataText)"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Slovak"

LangString SectionProgram ${LANG_ENGLISH} "Lumaveth and its Start menu entry"
LangString SectionProgram ${LANG_SLOVAK} "Lumaveth a jeho položka v ponuke Štart"
LangString SectionDesktop ${LANG_ENGLISH} "A shortcut on the desktop"
LangString SectionDesktop ${LANG_SLOVAK} "Odkaz na pracovnej ploche"
LangString SectionUninstall ${LANG_ENGLISH} "Lumaveth"
LangString SectionUninstall ${LANG_SLOVAK} "Lumaveth"
LangString SectionUserData ${LANG_ENGLISH} "My settings and screenshots too"
LangString SectionUserData ${LANG_SLOVAK} "Aj moje nastavenia a snímky obrazovky"
LangString UninstallUserDataText ${LANG_ENGLISH} "Your settings and screenshots in ${USER_FOLDER} stay unless you check them here."
LangString UninstallUserDataText ${LANG_SLOVAK} "Vaše nastavenia a snímky obrazovky v ${USER_FOLDER} zostanú, ak ich tu nezaškrtnete."
LangString ProgramRunning ${LANG_ENGLISH} "Lumaveth is running: $R9 is in use.$\r$\n$\r$\nClose Lumaveth, then choose Retry. Cancel leaves the installed Lumaveth as it is."
LangString ProgramRunning ${LANG_SLOVAK} "Lumaveth je spustený: $R9 sa používa.$\r$\n$\r$\nZatvorte Lumaveth a potom zvoľte Opakovať. Zrušiť ponechá nainštalovaný Lumaveth tak, ako je."
LangString FilesNotReplaced ${LANG_ENGLISH} "Some files of Lumaveth in $INSTDIR could not be replaced. Close Lumaveth and run the setup again."
LangString FilesNotReplaced ${LANG_SLOVAK} "Niektoré súbory Lumaveth v $INSTDIR sa nepodarilo nahradiť. Zatvorte Lumaveth a spustite inštaláciu znova."
LangString ShortcutComment ${LANG_ENGLISH} "A textured Earth spinning in Direct3D 8"
LangString ShortcutComment ${LANG_SLOVAK} "Otáčajúca sa Zem s textúrou v Direct3D 8"

!macro LumavethShortcut link
  ; The shortcut's working folder is the installation folder, which exists as long as the shortcut
  ; does; lumaveth-start.exe picks the program's working folder itself.
  SetOutPath "$INSTDIR"
  CreateShortcut "${link}" "$INSTDIR\lumaveth-start.exe" "" "$INSTDIR\lumaveth.exe" 0 SW_SHOWNORMAL "" \
    "$(ShortcutComment)"
!macroend

; Whether Lumaveth runs from $INSTDIR: $R9 is then the first of its programs there that cannot be
; opened for writing (Windows and Wine refuse that for a running program's file), else "". Opening
; for appending changes nothing in the file.
!macro LumavethFileInUse un
Function ${un}LumavethFileInUse
  StrCpy $R9 ""
  ${ForEach} $R8 0 1 + 1
    ${If} $R8 == 0
      StrCpy $R7 "$INSTDIR\lumaveth.exe"
    ${Else}
      StrCpy $R7 "$INSTDIR\lumaveth-start.exe"
    ${EndIf}
    ${If} $R9 == ""
    ${AndIf} ${FileExists} "$R7"
      ClearErrors
      FileOpen $R6 "$R7" a
      ${If} ${Errors}
        StrCpy $R9 "$R7"
      ${Else}
        FileClose $R6
      ${EndIf}
    ${EndIf}
  ${Next}
FunctionEnd

; Until Lumaveth is closed: a box that names its running program, with Retry and Cancel (Cancel
; under /S). Cancelled, the setup or uninstaller ends with exit code 2, having changed nothing.
Function ${un}LumavethUntilClosed
  ${Do}
    Call ${un}LumavethFileInUse
    ${If} $R9 == ""
      Return
    ${EndIf}
    DetailPrint "$(ProgramRunning)"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY +3
    SetErrorLevel 2
    Quit
  ${Loop}
FunctionEnd
!macroend
!insertmacro LumavethFileInUse ""
!insertmacro LumavethFileInUse "un."

Section "$(SectionProgram)" SectionProgramId
  SectionIn RO
  ; Again for the folder chosen on the directory page.
  Call LumavethUntilClosed
  ClearErrors
  SetOutPath "$INSTDIR"
  File "/oname=lumaveth.exe" "${PROGRAM}"
  File "/oname=lumaveth-start.exe" "${LAUNCHER}"
  File "/oname=uninstall.exe" "${UNINSTALL_FRONT}"
  SetOutPath "$INSTDIR\data"
  File "/oname=init.txt" "${DATA}/init.txt"
  File "/oname=Earth.JPG" "${DATA}/Earth.JPG"
  File "/oname=SOURCES.md" "${DATA}/SOURCES.md"
  WriteUninstaller "$INSTDIR\uninstall.dat"
  ; A file left as it was (ignored after the error box, as /S does) is a failed setup.
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(FilesNotReplaced)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  !insertmacro LumavethShortcut "$SMPROGRAMS\Lumaveth.lnk"

  WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lumaveth"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lumaveth.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SectionDesktop)" SectionDesktopId
  !insertmacro LumavethShortcut "$DESKTOP\Lumaveth.lnk"
  ; Only a shortcut the setup made is the uninstaller's to remove.
  WriteRegDWORD HKCU "${SETTINGS_KEY}" "DesktopShortcut" 1
SectionEnd

Function .onInit
  ; An upgrade: the installation's folder is known before any page.
  Call LumavethUntilClosed
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/Desktop" $R1
  ${IfNot} ${Errors}
    SectionGetFlags ${SectionDesktopId} $R2
    IntOp $R2 $R2 | ${SF_SELECTED}
    SectionSetFlags ${SectionDesktopId} $R2
  ${EndIf}
FunctionEnd

Section "un.$(SectionUninstall)" SectionUninstallId
  SectionIn RO
  Call un.LumavethUntilClosed
  ; The programs first: should one of them stay, the rest (the uninstaller, its entry, the
  ; shortcuts) stays too, and uninstalling can be tried again.
  ClearErrors
  Delete "$INSTDIR\lumaveth.exe"
  Delete "$INSTDIR\lumaveth-start.exe"
  ${If} ${Errors}
    StrCpy $R9 "$INSTDIR"
    MessageBox MB_OK|MB_ICONSTOP "$(ProgramRunning)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Delete "$SMPROGRAMS\Lumaveth.lnk"
  ReadRegDWORD $0 HKCU "${SETTINGS_KEY}" "DesktopShortcut"
  ${If} $0 == 1
    Delete "$DESKTOP\Lumaveth.lnk"
  ${EndIf}
  Delete "$INSTDIR\data\init.txt"
  Delete "$INSTDIR\data\Earth.JPG"
  Delete "$INSTDIR\data\SOURCES.md"
  Delete "$INSTDIR\uninstall.dat"
  ; The front runs (it takes its own file away once this ends with 0); started without it, this
  ; uninstaller removes it too.
  Delete "$INSTDIR\uninstall.exe"
  ; Only emptied folders go: whatever else someone put there stays.
  RMDir "$INSTDIR\data"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd

Section /o "un.$(SectionUserData)" SectionUserDataId
  RMDir /r "${USER_FOLDER}"
SectionEnd

Function un.onInit
  Call un.LumavethUntilClosed
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RemoveUserData" $R1
  ${IfNot} ${Errors}
    SectionGetFlags ${SectionUserDataId} $R2
    IntOp $R2 $R2 | ${SF_SELECTED}
    SectionSetFlags ${SectionUserDataId} $R2
  ${EndIf}
FunctionEnd
