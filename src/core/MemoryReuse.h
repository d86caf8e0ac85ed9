#pragma once

// A large report is freed when the next compile starts and the same amount is allocated again
// at once. On Linux every page handed back to the system costs a page fault (microseconds each,
// thousands per report) when it is taken again, so freed blocks up to a generous size are kept
// by the process for the next use instead. Call once, before anything is allocated in earnest.
void keepFreedMemoryForReuse();
