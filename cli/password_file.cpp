// SPDX-License-Identifier: GPL-3.0-or-later
// The password database as the statically linked numora-cli sees it.
//
// A static C library cannot load the name service modules of whatever C
// library the machine runs later, so the linker redirects readline's lookups
// here (-Wl,--wrap in cli/CMakeLists.txt). readline asks for a home directory
// only to expand '~' in the name of its init file (HOME is asked first) and in
// file names it completes; numora-cli turns completion off. The local password
// file answers those: it is the source the name service itself reads first,
// and the one that holds the accounts of the people at a terminal.
#include <pwd.h>
#include <stdio.h>
#include <string.h>

namespace {

// The first entry of /etc/passwd that `matches`, in fgetpwent's storage (valid
// until the next lookup, as getpwnam's own result is), or null.
template <typename Match> passwd* FindInPasswordFile(Match matches) {
    FILE* file = fopen("/etc/passwd", "re");
    if (file == nullptr) return nullptr;
    passwd* entry = nullptr;
    while ((entry = fgetpwent(file)) != nullptr && !matches(*entry)) {
    }
    fclose(file);
    return entry;
}

} // namespace

extern "C" {

passwd* __wrap_getpwnam(const char* name) {
    return FindInPasswordFile(
        [name](const passwd& entry) { return strcmp(entry.pw_name, name) == 0; });
}

passwd* __wrap_getpwuid(uid_t uid) {
    return FindInPasswordFile([uid](const passwd& entry) { return entry.pw_uid == uid; });
}

// Walking every account serves only the completion of user names, which
// numora-cli never offers: the walk is empty.
void __wrap_setpwent() {}
passwd* __wrap_getpwent() {
    return nullptr;
}
void __wrap_endpwent() {}

} // extern "C"
