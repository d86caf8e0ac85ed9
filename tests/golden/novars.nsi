; Scanned with --no-vars-in-strings: variables inside strings are string text.
DetailPrint "abc $INSTDIR def"
DetailPrint "$0$1"
StrCpy $0 "a $\" b" $1
