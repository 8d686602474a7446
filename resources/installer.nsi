; The installer of Sundrevel. By default per user: no administrator rights,
; the program and sundrevel.com under the user's programs folder, a
; Start-menu entry, and an uninstaller that also takes away the Run value
; and the stored task (unless told /KEEPTASK). With /ALLUSERS, run as an
; administrator, per machine: the program under Program Files, a Start-menu
; entry for all users, the Run value under HKLM (a start in the tray), the
; event log's source "Sundrevel", and an uninstaller that asks for an
; administrator's rights itself and takes those away again (the users'
; tasks stay). Running as an administrator,
; it runs nothing that a user's registry or profile names: a user's own
; per-user copy is taken away by the per-machine program at that user's
; next start of it. Files in use (a copy running for another user) are
; replaced or removed at the next restart, and the installer says so.
;
;   makensis -DEXE=sundrevel.exe -DCOMPANION=sundrevel.com -DVERSION=1.0.0 -DOUTFILE=setup.exe
;            [-DTARGET=amd64-unicode] installer.nsi
;   setup.exe [/S] [/ALLUSERS] [/D=folder]

Unicode true
!include FileFunc.nsh
!include LogicLib.nsh
!ifndef TARGET
  !define TARGET x86-unicode
!endif
Target ${TARGET}

Name "Sundrevel"
Caption "Sundrevel ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Sundrevel"
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sundrevel"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The program's events in the Application log, worded by the message table
; in sundrevel.exe. Per machine only: a per-user install cannot write there,
; and its events come with their texts alone.
!define EVENTLOG_KEY "SYSTEM\CurrentControlSet\Services\EventLog\Application\Sundrevel"

Var AllUsers ; 1 when installed per machine

; Program Files and HKLM take an administrator (or an elevated prompt).
!macro RequireAdministrator doing
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "${doing} for all users needs administrator rights: run it as an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

; A file that cannot be replaced now (a copy of the program running for
; another user holds it) is replaced when the computer restarts.
!macro PutFile source name
  SetOverwrite try
  ClearErrors
  File "/oname=${name}" "${source}"
  ${If} ${Errors}
    File "/oname=${name}.new" "${source}"
    Rename /REBOOTOK "$INSTDIR\${name}.new" "$INSTDIR\${name}"
  ${EndIf}
  SetOverwrite on
!macroend

!macro SayIfRestartNeeded
  ${If} ${RebootFlag}
    MessageBox MB_ICONINFORMATION "Sundrevel is running for another user: some of its files are replaced or removed when the computer restarts." /SD IDOK
  ${EndIf}
!macroend

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    !insertmacro RequireAdministrator "Installing Sundrevel"
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\Sundrevel" ; not a folder given with /D=
      StrCpy $INSTDIR "$PROGRAMFILES\Sundrevel"
    ${EndIf}
  ${EndIf}
FunctionEnd

; Only the per-machine install records its folder under HKLM. Its
; uninstaller, started from Programs and Features by a user without
; administrator rights, starts itself again asking for them.
Function un.onInit
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    GetFullPathName $0 $0
    GetFullPathName $1 $INSTDIR
    ${If} $0 == $1
      StrCpy $AllUsers 1
      UserInfo::GetAccountType
      Pop $0
      ${If} $0 != "Admin"
        ${GetParameters} $0
        ExecShell "runas" '"$EXEPATH"' '$0'
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; A running Sundrevel holds its file: ask it to end, as its taskbar button would.
!macro CloseRunningSundrevel
  FindWindow $0 "SundrevelUtility" "sundrevel"
  IntCmp $0 0 +3
    SendMessage $0 0x0010 0 0 ; WM_CLOSE
    Sleep 1500
!macroend

Section "Sundrevel"
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  !insertmacro CloseRunningSundrevel
  SetOutPath "$INSTDIR"
  !insertmacro PutFile "${EXE}" "sundrevel.exe"
  !insertmacro PutFile "${COMPANION}" "sundrevel.com"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Sundrevel"
  CreateShortcut "$SMPROGRAMS\Sundrevel\Sundrevel.lnk" "$INSTDIR\sundrevel.exe"
  ; SHCTX: HKLM per machine, HKCU per user.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Sundrevel"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "MORVANTEKA"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sundrevel.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $AllUsers == 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; In the tray: a start at logon never brings a window forward.
    WriteRegStr HKLM "${RUN_KEY}" "SundrevelCN" '"$INSTDIR\sundrevel.exe" /tray'
    WriteRegExpandStr HKLM "${EVENTLOG_KEY}" "EventMessageFile" "$INSTDIR\sundrevel.exe"
    WriteRegDWORD HKLM "${EVENTLOG_KEY}" "TypesSupported" 7 ; errors, warnings, information
  ${Else}
    ; Found by a per-machine program (NSIS's or the MSI's), which takes this
    ; copy away, files and values, at the user's next start of it.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallExe" "$INSTDIR\uninstall.exe"
  ${EndIf}
  !insertmacro SayIfRestartNeeded
SectionEnd

Section "Uninstall"
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  !insertmacro CloseRunningSundrevel
  Delete /REBOOTOK "$INSTDIR\sundrevel.exe"
  Delete /REBOOTOK "$INSTDIR\sundrevel.com"
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  Delete "$SMPROGRAMS\Sundrevel\Sundrevel.lnk"
  RMDir "$SMPROGRAMS\Sundrevel"
  ${If} $AllUsers == 1
    DeleteRegValue HKLM "${RUN_KEY}" "SundrevelCN"
    DeleteRegKey HKLM "${EVENTLOG_KEY}"
  ${Else}
    DeleteRegValue HKCU "${RUN_KEY}" "SundrevelCN"
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/KEEPTASK" $1
    ${If} ${Errors}
      DeleteRegKey HKCU "Software\MORVANTEKA\SUNDREVEL"
      DeleteRegKey /ifempty HKCU "Software\MORVANTEKA"
    ${EndIf}
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  !insertmacro SayIfRestartNeeded
SectionEnd
