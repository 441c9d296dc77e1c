// The walk's calls on Windows: wide names, and no reparse point followed.
#include "folder.h"

#ifdef _WIN32
#include <errno.h>
#include <string.h>
#include <windows.h>

#include "openfile.h"

static wchar_t wide[WIDE_NAME_SIZE];

int path_kind(const char *path, int follow)
{
    DWORD a;
    if (!wide_name(path, wide, WIDE_NAME_SIZE))
        return PATH_MISSING;
    a = GetFileAttributesW(wide);
    if (a == INVALID_FILE_ATTRIBUTES) {
        errno = ENOENT;
        return PATH_MISSING;
    }
    if (!(a & FILE_ATTRIBUTE_DIRECTORY))
        return PATH_FILE;
    return (a & FILE_ATTRIBUTE_REPARSE_POINT) && !follow ? PATH_LINKED_FOLDER : PATH_FOLDER;
}

// The found name, in UTF-8, in f->name; 0 when it is "." or "..".
static int take(struct folder *f, const WIN32_FIND_DATAW *data)
{
    const wchar_t *n = data->cFileName;
    if (n[0] == '.' && (!n[1] || (n[1] == '.' && !n[2])))
        return 0;
    return utf8_name(n, f->name, FOLDER_NAME_SIZE);
}

int folder_open(struct folder *f, const char *path)
{
    WIN32_FIND_DATAW data;
    size_t n;
    HANDLE h;
    f->handle = 0;
    if (!wide_name(path, wide, WIDE_NAME_SIZE - 2))
        return 0;
    for (n = 0; wide[n]; n++)
        ;
    if (n > 0 && wide[n - 1] != '\\' && wide[n - 1] != '/')
        wide[n++] = '\\';
    wide[n++] = '*';
    wide[n] = 0;
    h = FindFirstFileW(wide, &data);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        errno = e == ERROR_ACCESS_DENIED ? EACCES : e == ERROR_DIRECTORY ? ENOTDIR : ENOENT;
        return 0;
    }
    f->handle = h;
    f->given = !take(f, &data);
    return 1;
}

const char *folder_next(struct folder *f)
{
    WIN32_FIND_DATAW data;
    if (!f->given) {
        f->given = 1;
        return f->name;
    }
    while (FindNextFileW((HANDLE)f->handle, &data))
        if (take(f, &data))
            return f->name;
    return 0;
}

void folder_close(struct folder *f)
{
    if (f->handle)
        FindClose((HANDLE)f->handle);
    f->handle = 0;
}

FILE *open_regular(const char *path, int *kind)
{
    *kind = PATH_MISSING;
    return open_file(path, "rb");
}
#endif
