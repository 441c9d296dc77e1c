#include "samefile.h"

#ifdef _WIN32
#include <windows.h>

#define FULL_NAME_SIZE 1024

// The volume and file index of an existing file, as Windows numbers it.
static int identify(const char *name, BY_HANDLE_FILE_INFORMATION *info)
{
    HANDLE h = CreateFileA(name, 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, 0);
    int ok;
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    ok = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return ok;
}

// Whether the two names, made whole, are one (Windows ignores case).
static int same_full_name(const char *a, const char *b)
{
    char fa[FULL_NAME_SIZE], fb[FULL_NAME_SIZE];
    DWORD na = GetFullPathNameA(a, FULL_NAME_SIZE, fa, 0);
    DWORD nb = GetFullPathNameA(b, FULL_NAME_SIZE, fb, 0);
    if (na == 0 || nb == 0 || na >= FULL_NAME_SIZE || nb >= FULL_NAME_SIZE)
        return 0;
    return lstrcmpiA(fa, fb) == 0;
}

int same_file(const char *a, const char *b)
{
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!identify(a, &ia) || !identify(b, &ib))
        return same_full_name(a, b);
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber
           && ia.nFileIndexHigh == ib.nFileIndexHigh
           && ia.nFileIndexLow == ib.nFileIndexLow;
}

#else
#include <string.h>
#include <sys/stat.h>

#ifdef ZANDRIFT_DOS
#define FOLDER_SIZE 128    // a DOS path is shorter still
#else
#define FOLDER_SIZE 1024   // a longer folder name is compared as text
#endif

static int separator(char c)
{
#ifdef ZANDRIFT_DOS
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

static int same_char(char a, char b)
{
#ifdef ZANDRIFT_DOS
    if (a >= 'a' && a <= 'z')   // DOS names ignore case
        a = (char)(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z')
        b = (char)(b - 'a' + 'A');
#endif
    return a == b;
}

static int same_text(const char *a, const char *b, unsigned long n)
{
    for (unsigned long i = 0; i < n; i++)
        if (!same_char(a[i], b[i]))
            return 0;
    return 1;
}

// Where the last part of `name` begins: after its folder.
static unsigned long folder_length(const char *name)
{
    unsigned long n = strlen(name);
    while (n > 0 && !separator(name[n - 1]))
        n--;
    return n;
}

// The folder part of `name` as a name of its own ("." for none).
static void folder_of(const char *name, unsigned long n, char *out)
{
    if (n == 0) {
        out[0] = '.';
        out[1] = 0;
        return;
    }
    memcpy(out, name, n);
    out[n] = 0;
}

static int same_existing(const struct stat *sa, const struct stat *sb)
{
    return sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
}

// Two names of files that do not exist: the same last part in one folder.
static int same_entry(const char *a, const char *b)
{
    unsigned long fa = folder_length(a), fb = folder_length(b);
    char da[FOLDER_SIZE + 1], db[FOLDER_SIZE + 1];   // and the NUL
    struct stat sa, sb;
    if (strlen(a + fa) != strlen(b + fb)
        || !same_text(a + fa, b + fb, strlen(a + fa)))
        return 0;
    if (fa > FOLDER_SIZE || fb > FOLDER_SIZE)
        return fa == fb && same_text(a, b, fa);
    folder_of(a, fa, da);
    folder_of(b, fb, db);
    if (stat(da, &sa) != 0 || stat(db, &sb) != 0)
        return fa == fb && same_text(a, b, fa);
    return same_existing(&sa, &sb);
}

int same_file(const char *a, const char *b)
{
    struct stat sa, sb;
    int ea = stat(a, &sa) == 0, eb = stat(b, &sb) == 0;
    if (ea && eb)
        return same_existing(&sa, &sb);
    if (ea || eb)
        return 0;
    return same_entry(a, b);
}
#endif
