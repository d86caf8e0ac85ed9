;This is just a template. You need some coding by yourself with it.

!define PRODUCT_NAME "Demo"

Name "${PRODUCT_NAME} ${PRODUCT_VERSION}"
OutFile "${PRODUCT_NAME}_Setup.exe"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
InstallDir "$PROGRAMFILES\${PRODUCT_NAME}"

ShowInstDetails show
ShowUnInstDetails show
Section "Main"
SetOutPath "$INSTDIR"
File "${PRODUCT_NAME}.exe" ;write here path to your program file
;File "";write here path to your program other files

SectionEnd
