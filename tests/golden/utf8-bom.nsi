Name "Café €"
éé $é x€y
; 😀
File “quoted”Exec x