; Scanned with --keywords custom.syn: only File and Exec are instructions, Frobnicate is a key word.
File x
Exec y
ExecWait z
Frobnicate now
  frobnicate NOW
Section a
