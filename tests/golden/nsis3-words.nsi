; NSIS 3 words, coloured through the shipped keyword file
Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
ManifestSupportedOS Win10
!pragma warning disable 6010
!if ${NSIS_PACKEDVERSION} >= 0x3000000
!endif
Name "Example1"
OutFile "example1.exe"
InstallDir $PROGRAMFILES64\Example1

Section ""
  SetRegView 64
  ExecShellWait open "$INSTDIR\readme.txt" SW_SHOWNORMAL
  GetKnownFolderPath $0 {905e63b6-c1bf-494e-b29c-65b732d3d21a}
  DeleteRegKey /ifnosubkeys HKLM64 "Software\Example1"
  IntPtrOp $1 $0 + 1
  Int64Cmp $1 2 equal less more
  FileWriteUTF16LE $2 "text"
  UnsafeStrCpy $3 "x"
  nsExec::ExecToLog "cmd"
SectionEnd

Function .onRebootFailed
  IfShellVarContextAll 0 +2
FunctionEnd
