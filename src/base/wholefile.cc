#include "wholefile.h"

#include <errno.h>
#include <string.h>
#ifndef ZANDRIFT_DOS_COM
#include <signal.h>
#endif

#include "openfile.h"

#define TEMP_TRIES 100   // names tried for the temporary file: two digits
#ifdef ZANDRIFT_DOS
#define TEMP_NAME "ZANDRI??.$$$"      // an 8.3 name; ?? the try
#else
#define TEMP_NAME ".zandrift??.tmp"
#endif

// What the target is now.
#define TARGET_NEW 0     // nothing: the file is made
#define TARGET_FILE 1    // a regular file: it is replaced
#define TARGET_OTHER 2   // a folder, device or pipe: written directly

static FILE *stream;          // the file being written, or 0
static const char *target;    // the name it is to have
static int direct;            // 1: the target itself is written
#ifdef ZANDRIFT_DOS_COM
static volatile int pending;            // 1: a temporary file exists
#else
static volatile sig_atomic_t pending;   // 1: a temporary file exists
#endif

static int error_number(void)
{
    return errno ? errno : EIO;
}

// How long the folder part of `name` is: up to its last separator.
static unsigned long folder_length(const char *name)
{
    unsigned long n = strlen(name);
    while (n > 0 && name[n - 1] != '/'
#if defined(_WIN32) || defined(ZANDRIFT_DOS)
           && name[n - 1] != '\\' && name[n - 1] != ':'
#endif
    )
        n--;
    return n;
}

// TEMP_NAME with try k in place of its "??", into `to`.
static void temp_part(int k, char *to)
{
    for (const char *f = TEMP_NAME; *f; f++)
        *to++ = *f != '?' ? *f : (char)('0' + (f[1] == '?' ? k / 10 : k % 10));
    *to = 0;
}

// ---------------------------------------------------------------------------
// The platform's part: what the target is, making the temporary file,
// putting it in place, removing it, and Ctrl-C.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

static wchar_t wide_temp[WIDE_NAME_SIZE], wide_target[WIDE_NAME_SIZE];

static int windows_error(DWORD e)
{
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_NAME: return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

static void drop_temp(void)
{
    if (pending)
        DeleteFileW(wide_temp);   // it allows that while open: gone at its close
    pending = 0;
}

static int target_kind(const char *name)
{
    DWORD attributes;
    HANDLE h;
    DWORD type;
    if (!wide_name(name, wide_target, WIDE_NAME_SIZE))
        return TARGET_OTHER;   // the open says why
    attributes = GetFileAttributesW(wide_target);
    if (attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TARGET_OTHER;
    h = CreateFileW(wide_target, 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0,
                    OPEN_EXISTING, 0, 0);
    if (h == INVALID_HANDLE_VALUE)
        return TARGET_NEW;
    type = GetFileType(h);
    CloseHandle(h);
    return type == FILE_TYPE_DISK ? TARGET_FILE : TARGET_OTHER;
}

static FILE *try_temp(const char *name, int k)
{
    unsigned long folder = folder_length(name);
    char part[sizeof TEMP_NAME];
    int n = folder ? MultiByteToWideChar(CP_UTF8, 0, name, (int)folder, wide_temp,
                                         WIDE_NAME_SIZE - (int)sizeof part)
                   : 0;
    HANDLE h;
    int fd;
    if (folder && n <= 0) {
        errno = ENAMETOOLONG;
        return 0;
    }
    temp_part(k, part);
    for (int i = 0; i < (int)sizeof part; i++)
        wide_temp[n + i] = (wchar_t)part[i];
    h = CreateFileW(wide_temp, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
    if (h == INVALID_HANDLE_VALUE) {
        errno = windows_error(GetLastError());
        return 0;
    }
    pending = 1;
    fd = _open_osfhandle((intptr_t)h, _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        drop_temp();
        errno = EMFILE;
        return 0;
    }
    return _fdopen(fd, "wb");
}

// Whether every byte reached the file: the run-time does not always say
// when a write fell short.
static int all_written(FILE *f)
{
    LARGE_INTEGER size;
    HANDLE h = (HANDLE)_get_osfhandle(_fileno(f));
    long at = ftell(f);
    if (at < 0 || !GetFileSizeEx(h, &size) || size.QuadPart == at)
        return 1;
    errno = ENOSPC;
    return 0;
}

static int put_in_place(void)
{
    if (!MoveFileExW(wide_temp, wide_target, MOVEFILE_REPLACE_EXISTING))
        return windows_error(GetLastError());
    pending = 0;
    return 0;
}

static void keep_mode(void)
{
}   // the new file takes the folder's permissions, as the old one had
#else
#include <sys/stat.h>

#ifdef ZANDRIFT_DOS
#define TEMP_NAME_SIZE 160    // a DOS path and an 8.3 name
#else
#define TEMP_NAME_SIZE 4096   // the longest path Linux takes
#endif

static char temp[TEMP_NAME_SIZE];
static long target_mode;   // an existing target's permissions, or -1

static void drop_temp(void)
{
    if (pending)
        remove(temp);   // an unlink: safe in a signal handler
    pending = 0;
}

static int target_kind(const char *name)
{
    struct stat st;
    target_mode = -1;
    if (stat(name, &st) != 0)
        return TARGET_NEW;
#ifdef ZANDRIFT_DOS_COM
    return TARGET_FILE;   // DOS's stat finds only files
#else
    target_mode = (long)(st.st_mode & 07777);
    return S_ISREG(st.st_mode) ? TARGET_FILE : TARGET_OTHER;
#endif
}

static FILE *try_temp(const char *name, int k)
{
    unsigned long folder = folder_length(name);
    FILE *f;
    if (folder + sizeof TEMP_NAME > TEMP_NAME_SIZE) {
        errno = ENAMETOOLONG;
        return 0;
    }
    memcpy(temp, name, folder);
    temp_part(k, temp + folder);
    f = open_file(temp, "wbx");   // only a name that is free
    if (f)
        pending = 1;
    return f;
}

static int all_written(FILE *)
{
    return 1;   // a write that fell short has said so
}

#ifdef ZANDRIFT_DOS_COM
// DOS renames over no file: the old one goes only once the new one is
// whole.  Should the rename fail then, the new file stays under its
// temporary name, for it is all that is left.
static int put_in_place(void)
{
    if (remove(target) != 0 && errno != ENOENT)
        return error_number();
    pending = 0;
    return rename(temp, target) != 0 ? error_number() : 0;
}

static void keep_mode(void)
{
}   // DOS files have no permissions
#else
static int put_in_place(void)
{
    if (rename(temp, target) != 0)
        return error_number();
    pending = 0;
    return 0;
}

static void keep_mode(void)
{
    if (target_mode >= 0)
        (void)chmod(temp, (mode_t)target_mode);   // kept where the folder allows
}
#endif
#endif

// Ctrl-C, and on Linux the end of the terminal or a kill, while a
// temporary file exists: it is removed, then the run ends as it would
// have.  DOS ends a program at Ctrl-C only while it reads the keyboard.
#ifndef ZANDRIFT_DOS_COM
#ifdef _WIN32
static const int interrupts[] = { SIGINT, SIGTERM };
#else
static const int interrupts[] = { SIGINT, SIGTERM, SIGHUP };
#endif
#define INTERRUPTS (int)(sizeof interrupts / sizeof interrupts[0])

static void (*old_handlers[INTERRUPTS])(int);

static void on_interrupt(int sig)
{
    drop_temp();
    signal(sig, SIG_DFL);
    raise(sig);
}

static void catch_interrupts(int on)
{
    for (int i = 0; i < INTERRUPTS; i++) {
        if (!on)
            signal(interrupts[i], old_handlers[i]);
        else if ((old_handlers[i] = signal(interrupts[i], on_interrupt)) == SIG_IGN)
            signal(interrupts[i], SIG_IGN);   // the run was told to ignore it
    }
}
#else
static void catch_interrupts(int)
{
}
#endif

// ---------------------------------------------------------------------------

// An existing target that may not be written is refused, as it was before
// it was replaced: its folder would take the new file all the same.
static int writable(const char *name)
{
#ifdef ZANDRIFT_DOS_COM
    (void)name;   // DOS refuses to remove a read-only file
    return 1;
#else
    FILE *f = open_file(name, "ab");   // it exists: neither cut nor changed
    if (!f)
        return 0;
    fclose(f);
    return 1;
#endif
}

static FILE *create_temp(const char *name)
{
    for (int k = 0; k < TEMP_TRIES; k++) {
        FILE *f = try_temp(name, k);
        if (f || errno != EEXIST)
            return f;
    }
    return 0;
}

// Flushes and closes the stream; returns 0 or the error number.
static int close_stream(void)
{
    int err = 0;
    if (fflush(stream) != 0 || ferror(stream) || !all_written(stream))
        err = error_number();
    if (fclose(stream) != 0 && !err)
        err = error_number();
    stream = 0;
    return err;
}

void whole_abandon(void)
{
    if (stream)
        fclose(stream);
    stream = 0;
    if (pending) {
        drop_temp();
        catch_interrupts(0);
    }
    direct = 0;
}

FILE *whole_open(const char *name)
{
    int kind, err;
    whole_abandon();
    kind = target_kind(name);
    target = name;
    if (kind == TARGET_OTHER) {
        direct = 1;
        stream = open_file(name, "wb");
        return stream;
    }
    if (kind == TARGET_FILE && !writable(name))
        return 0;
    catch_interrupts(1);
    stream = create_temp(name);
    if (stream) {
        keep_mode();
        errno = 0;   // so that a write error gives its own number
        return stream;
    }
    err = errno;
    catch_interrupts(0);
    errno = err;
    return 0;
}

int whole_commit(void)
{
    int err;
    if (!stream)
        return EIO;
    err = close_stream();
    if (direct) {
        direct = 0;
        return err;
    }
    if (!err)
        err = put_in_place();
    drop_temp();
    catch_interrupts(0);
    return err;
}
