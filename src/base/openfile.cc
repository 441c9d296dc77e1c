#include "openfile.h"

#include "folder.h"

#ifdef _WIN32
#include <errno.h>
#include <windows.h>

int wide_name(const char *name, wchar_t *wide, int size)
{
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, size) > 0)
        return 1;
    errno = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ENAMETOOLONG : EINVAL;
    return 0;
}

int utf8_name(const wchar_t *wide, char *name, int size)
{
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, name, size, 0, 0) > 0;
}

FILE *open_file(const char *name, const char *mode)
{
    static wchar_t wide[WIDE_NAME_SIZE];
    wchar_t wide_mode[8];
    FILE *f;
    int i = 0;
    DWORD attributes;
    if (!wide_name(name, wide, WIDE_NAME_SIZE))
        return 0;
    for (; mode[i] && i < 7; i++)
        wide_mode[i] = (wchar_t)mode[i];
    wide_mode[i] = 0;
    f = _wfopen(wide, wide_mode);
    if (f || errno != EACCES)
        return f;
    attributes = GetFileAttributesW(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        errno = EISDIR;   // where Windows says only "Permission denied"
    return 0;
}
#else
FILE *open_file(const char *name, const char *mode)
{
    return fopen(name, mode);
}
#endif

static FILE *input;   // the stream open_input opened, or 0

FILE *open_input(const char *name, FILE *given)
{
    close_input();
    if (given)
        return given;
    input = open_file(name, "rb");
    return input;
}

FILE *open_walked_input(const char *name, int *kind)
{
#if FOLDERS
    close_input();
    input = open_regular(name, kind);
    return input;
#else
    *kind = PATH_MISSING;
    return open_input(name, 0);   // no walk finds a file
#endif
}

void close_input(void)
{
    if (input)
        fclose(input);
    input = 0;
}
