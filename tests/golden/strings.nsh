; Strings: three quote characters, escapes, variables inside, continuation.
DetailPrint "double 'single' `back`"
DetailPrint 'single "double" `back`'
DetailPrint `back "double" 'single'`
DetailPrint "escaped $\" quote and $\' and $\` stay inside"
DetailPrint "a backslash \" closes it" outside
DetailPrint "vars $INSTDIR and ${NAME} and $R1 inside"
DetailPrint "$0$1$2"
DetailPrint "ends with $OUTDIR"
DetailPrint "unterminated at the end of the line
DetailPrint "continued \
  on the next line" File x
DetailPrint 'continued \
with "other" quotes' Name y
DetailPrint "var at the end $0
$1 starts this line normally
DetailPrint "$$INSTDIR is literal"
