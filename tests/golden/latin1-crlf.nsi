Name "Café"
DetailPrint "été $0"
é x
/* é
 */
