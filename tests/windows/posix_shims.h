// POSIX calls some unit tests use that MinGW-w64's C runtime lacks, for their Windows builds
// (included ahead of every source of those tests).
#ifndef LUMAVETH_TESTS_WINDOWS_POSIX_SHIMS_H
#define LUMAVETH_TESTS_WINDOWS_POSIX_SHIMS_H

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the trailing XXXXXX of `pattern` and creates that folder; null when it cannot.
char* mkdtemp(char* pattern);

#ifdef __cplusplus
}
#endif

#endif
