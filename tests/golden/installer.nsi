; A small installer with the usual parts: attributes, pages, sections, functions.
!include "MUI2.nsh"
!define APPNAME "Sample App"
!define VERSION 1.2.3

Name "${APPNAME}"
OutFile "sample-${VERSION}.exe"
InstallDir "$PROGRAMFILES\${APPNAME}"
InstallDirRegKey HKLM "Software\${APPNAME}" "Install_Dir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
XPStyle on

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var StartMenuFolder

Section "Main files (required)" SecMain
  SectionIn RO
  SetOutPath $INSTDIR
  File /r "files\*.*"
  File /nonfatal /oname=readme.txt README
  WriteRegStr HKLM "Software\${APPNAME}" "Install_Dir" "$INSTDIR"
  WriteRegDWORD HKLM "Software\${APPNAME}" "Version" 0x0102
  WriteUninstaller "$INSTDIR\uninstall.exe"
SectionEnd

Section "Start Menu Shortcuts"
  CreateDirectory "$SMPROGRAMS\${APPNAME}"
  CreateShortCut "$SMPROGRAMS\${APPNAME}\Uninstall.lnk" "$INSTDIR\uninstall.exe" "" "$INSTDIR\uninstall.exe" 0
SectionEnd

Function .onInit
  StrCpy $0 ""
  ReadRegStr $0 HKLM "Software\${APPNAME}" "Install_Dir"
  StrCmp $0 "" done
    MessageBox MB_YESNO|MB_ICONQUESTION "Already installed in $0. Continue?" IDYES done
    Abort
  done:
  nsExec::ExecToLog '"$INSTDIR\tool.exe" /check'
  Pop $1
  IntCmp $1 0 +2
    DetailPrint "tool returned $1"
FunctionEnd

Section "Uninstall"
  DeleteRegKey HKLM "Software\${APPNAME}"
  Delete $INSTDIR\uninstall.exe
  RMDir /r "$INSTDIR"
SectionEnd
