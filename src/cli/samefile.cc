#include "samefile.h"

#include <string.h>

#ifdef _WIN32
#include <windows.h>

#include "../base/openfile.h"

#define FULL_NAME_SIZE 1024   // a longer full name is no name to compare

static wchar_t wide[WIDE_NAME_SIZE];

void identify(const char *name, struct file_id *id)
{
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE h = INVALID_HANDLE_VALUE;
    memset(id, 0, sizeof *id);
    id->name = name;
    if (wide_name(name, wide, WIDE_NAME_SIZE))
        h = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, 0);
    if (h == INVALID_HANDLE_VALUE)
        return;
    if (GetFileInformationByHandle(h, &info)) {
        id->exists = 1;
        id->volume = info.dwVolumeSerialNumber;
        id->index_high = info.nFileIndexHigh;
        id->index_low = info.nFileIndexLow;
    }
    CloseHandle(h);
}

// The name made whole, in `full`; 0 when it cannot be.
static int full_name(const char *name, wchar_t *full)
{
    DWORD n;
    if (!wide_name(name, wide, WIDE_NAME_SIZE))
        return 0;
    n = GetFullPathNameW(wide, FULL_NAME_SIZE, full, 0);
    return n > 0 && n < FULL_NAME_SIZE;
}

// Whether the two names, made whole, are one (Windows ignores case).
static int same_full_name(const char *a, const char *b)
{
    static wchar_t fa[FULL_NAME_SIZE], fb[FULL_NAME_SIZE];
    return full_name(a, fa) && full_name(b, fb) && lstrcmpiW(fa, fb) == 0;
}

int same_id(const struct file_id *a, const struct file_id *b)
{
    if (!a->exists || !b->exists)
        return same_full_name(a->name, b->name);
    return a->volume == b->volume && a->index_high == b->index_high
           && a->index_low == b->index_low;
}

#else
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

// A name that does not exist: its folder, looked up, for the entry.
static void identify_entry(const char *name, struct file_id *id)
{
    char folder[FOLDER_SIZE + 1];   // and the NUL
    struct stat st;
    id->folder = folder_length(name);
    id->folder_known = 0;
    if (id->folder > FOLDER_SIZE)
        return;   // compared as text
    if (id->folder == 0) {
        folder[0] = '.';
        folder[1] = 0;
    } else {
        memcpy(folder, name, id->folder);
        folder[id->folder] = 0;
    }
    if (stat(folder, &st) != 0)
        return;
    id->folder_known = 1;
    id->device = st.st_dev;
    id->inode = st.st_ino;
}

void identify(const char *name, struct file_id *id)
{
    struct stat st;
    memset(id, 0, sizeof *id);
    id->name = name;
    id->exists = stat(name, &st) == 0;
    if (!id->exists) {
        identify_entry(name, id);
        return;
    }
    id->device = st.st_dev;
    id->inode = st.st_ino;
}

int same_id(const struct file_id *a, const struct file_id *b)
{
    const char *la, *lb;
    if (a->exists != b->exists)
        return 0;
    if (a->exists)
        return a->device == b->device && a->inode == b->inode;
    la = a->name + a->folder;
    lb = b->name + b->folder;
    if (strlen(la) != strlen(lb) || !same_text(la, lb, strlen(la)))
        return 0;
    if (a->folder_known && b->folder_known)
        return a->device == b->device && a->inode == b->inode;
    return a->folder == b->folder && same_text(a->name, b->name, a->folder);
}
#endif

int same_file(const char *a, const char *b)
{
    struct file_id ia, ib;
    identify(a, &ia);
    identify(b, &ib);
    return same_id(&ia, &ib);
}
