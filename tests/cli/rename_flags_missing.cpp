// Preloaded into the command, this stands in for a file system that has neither rename flags nor
// hard links: a rename with flags fails with EINVAL and a new link with EPERM, as such a file
// system answers.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

extern "C" {

int renameat2(int old_folder, const char* old_path, int new_folder, const char* new_path, unsigned int flags) {
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return renameat(old_folder, old_path, new_folder, new_path);
}

int linkat(int, const char*, int, const char*, int) {
    errno = EPERM;
    return -1;
}

int link(const char*, const char*) {
    errno = EPERM;
    return -1;
}

}  // extern "C"
