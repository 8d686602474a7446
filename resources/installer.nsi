; The installer of Sundrevel. By default per user: no administrator rights,
; the program under the user's programs folder, a Start-menu entry, and an
; uninstaller that also takes away the Run value and the stored task.
; With /ALLUSERS, run as an administrator, per machine: the program under
; Program Files, a Start-menu entry for all users, the Run value under
; HKLM, and an uninstaller that takes those away again (the users' tasks
; stay).
;
;   makensis -DEXE=sundrevel.exe -DVERSION=1.0.0 -DOUTFILE=setup.exe [-DTARGET=amd64-unicode] installer.nsi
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

; Only the per-machine install records its folder under HKLM.
Function un.onInit
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    GetFullPathName $0 $0
    GetFullPathName $1 $INSTDIR
    ${If} $0 == $1
      StrCpy $AllUsers 1
      !insertmacro RequireAdministrator "Removing Sundrevel"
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
  File "/oname=sundrevel.exe" "${EXE}"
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
    WriteRegStr HKLM "${RUN_KEY}" "SundrevelCN" '"$INSTDIR\sundrevel.exe"'
  ${EndIf}
SectionEnd

Section "Uninstall"
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  !insertmacro CloseRunningSundrevel
  Delete "$INSTDIR\sundrevel.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Sundrevel\Sundrevel.lnk"
  RMDir "$SMPROGRAMS\Sundrevel"
  ${If} $AllUsers == 1
    DeleteRegValue HKLM "${RUN_KEY}" "SundrevelCN"
  ${Else}
    DeleteRegValue HKCU "${RUN_KEY}" "SundrevelCN"
    DeleteRegKey HKCU "Software\MORVANTEKA\SUNDREVEL"
    DeleteRegKey /ifempty HKCU "Software\MORVANTEKA"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
