#include "core/history/linkrefusingvfs.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sqlite3.h>
#endif

#include <cstring>
#include <mutex>
#include <string>

namespace LinkRefusingVfs {

#ifdef Q_OS_UNIX

namespace {

sqlite3_vfs *wrapped = nullptr;
sqlite3_vfs refusing;

// The folder as SQLite resolves it, the name itself as it is: the open that
// follows refuses a link there.
int fullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    const char *slash = std::strrchr(name, '/');
    const std::string folder = slash == nullptr ? std::string(".")
                               : slash == name  ? std::string("/")
                                                : std::string(name, size_t(slash - name));
    const char *base = slash == nullptr ? name : slash + 1;
    const int resolved = wrapped->xFullPathname(wrapped, folder.c_str(), size, out);
    if (resolved != SQLITE_OK && resolved != SQLITE_OK_SYMLINK)
        return resolved;
    size_t used = std::strlen(out);
    if (used + std::strlen(base) + 2 > size_t(size))
        return SQLITE_CANTOPEN;
    if (used == 0 || out[used - 1] != '/')
        out[used++] = '/';
    std::strcpy(out + used, base);
    return SQLITE_OK;
}

} // namespace

bool install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        wrapped = sqlite3_vfs_find(nullptr);
        if (wrapped == nullptr)
            return;
        refusing = *wrapped;
        refusing.pNext = nullptr;
        refusing.zName = "quillmar-unix-nofollow";
        refusing.xFullPathname = fullPathname;
        if (sqlite3_vfs_register(&refusing, 1) != SQLITE_OK)
            wrapped = nullptr;
    });
    return wrapped != nullptr;
}

#else

// Elsewhere links are rare and another layer's paths; SQLite's own stays.
bool install()
{
    return false;
}

#endif

} // namespace LinkRefusingVfs
