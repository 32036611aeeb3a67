// The program allocates through jemalloc, with the memory it takes from the system in huge pages
// (2 MB). A long offset cuts its outline into hundreds of thousands of pieces whose records,
// vertices and prepared segments lie scattered over hundreds of megabytes; with 4 KB pages most
// of the reads that follow one piece to the next miss the processor's address translation caches
// as well as its data caches, and that made the time per crossing grow with the outline's length.
// Where the system gives no huge pages this asks for nothing more than the default.
#include <jemalloc/jemalloc.h>

// jemalloc reads its options from this symbol of the program when it starts.
const char* malloc_conf = "thp:always,metadata_thp:auto";
