; Word rules: first-word keywords, parameters after blank or bar, plug-ins, variables, numbers.
Section
  Section
x Section
	Function Foo
FunctionEnd
MessageBox MB_OK|MB_ICONSTOP|MB_DEFBUTTON3 "x"
MessageBox	MB_OK "tab before a parameter"
MB_OK at the start
SetOverwrite ifnewer
File /R5 /LANG /lang /x
!insertmacro MUI_PAGE_WELCOME
x !define NOT_FIRST
_define un_onInit .onInit un.onGUIInit
nsDialogs::Create 1018
Label:
Goto Label
System::Call "kernel32::GetTickCount()i .r0"
abc$def nsExec::Exec$0
$INSTDIRX $R10 $instdir $myVar.x $a$b $( $\ $$INSTDIR ${A${B}C}D ${X}} ${open
0x1F 0X1F 0x 123abc 007 0x
Call :x |y (z) [w] {v} <u> a/b
IntOp $0 $0 + 1
