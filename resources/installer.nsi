; A per-user installer of Sundrevel: no administrator rights, the program
; under the user's programs folder, a Start-menu entry, and an uninstaller
; that also takes away the Run value and the stored task.
;
;   makensis -DEXE=sundrevel.exe -DVERSION=1.0.0 -DOUTFILE=setup.exe [-DTARGET=amd64-unicode] installer.nsi

Unicode true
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

; A running Sundrevel holds its file: ask it to end, as its taskbar button would.
!macro CloseRunningSundrevel
  FindWindow $0 "SundrevelUtility" "sundrevel"
  IntCmp $0 0 +3
    SendMessage $0 0x0010 0 0 ; WM_CLOSE
    Sleep 1500
!macroend

Section "Sundrevel"
  SetShellVarContext current
  !insertmacro CloseRunningSundrevel
  SetOutPath "$INSTDIR"
  File "/oname=sundrevel.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Sundrevel"
  CreateShortcut "$SMPROGRAMS\Sundrevel\Sundrevel.lnk" "$INSTDIR\sundrevel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Sundrevel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "MORVANTEKA"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sundrevel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro CloseRunningSundrevel
  Delete "$INSTDIR\sundrevel.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Sundrevel\Sundrevel.lnk"
  RMDir "$SMPROGRAMS\Sundrevel"
  DeleteRegValue HKCU "${RUN_KEY}" "SundrevelCN"
  DeleteRegKey HKCU "Software\MORVANTEKA\SUNDREVEL"
  DeleteRegKey /ifempty HKCU "Software\MORVANTEKA"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
