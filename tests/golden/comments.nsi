# Line comments, continued comments and block comments.
; a comment that goes on \
  on the next line \

Name x ; after a blank this is a comment
Name x;not a comment here
OutFile a#b.exe
/* a block comment
   over three lines
   File x */ File y
/*/ Name z
/**/Name w
  /*
*/
; one \
	tabbed continuation
; ends with an empty line \

File done
