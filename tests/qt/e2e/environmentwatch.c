/* Preloaded into the program by the end-to-end tests: a write to the environment while a second
 * thread runs ends the program, naming the call and the variable. glibc's getenv walks the
 * environment unguarded while setenv may move and free it, so such a write is a use after free
 * waiting to happen in any thread that reads a variable (fontconfig, the toolkit, GLib).
 *   LD_PRELOAD=environmentwatch.so PROGRAM */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The threads of the process, from /proc/self/task (0 where it cannot be read). */
static int thread_count(void)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int count = 0;
    for (const struct dirent* entry; (entry = readdir(tasks));)
        count += entry->d_name[0] != '.';
    closedir(tasks);
    return count;
}

static void check_alone(const char* call, const char* name)
{
    const int threads = thread_count();
    if (threads > 1) {
        fprintf(stderr, "environment written while %d threads run: %s(\"%.*s\")\n", threads, call,
                (int)strcspn(name ? name : "", "="), name ? name : "");
        abort();
    }
}

typedef int (*setenv_function)(const char*, const char*, int);
typedef int (*unsetenv_function)(const char*);
typedef int (*putenv_function)(char*);
typedef int (*clearenv_function)(void);

/* The C library's own function of that name, set through POSIX's way to turn dlsym's answer
 * into a function pointer. */
#define REAL(type, symbol) \
    type real;             \
    *(void**)&real = dlsym(RTLD_NEXT, symbol)

int setenv(const char* name, const char* value, int overwrite)
{
    check_alone("setenv", name);
    REAL(setenv_function, "setenv");
    return real(name, value, overwrite);
}

int unsetenv(const char* name)
{
    check_alone("unsetenv", name);
    REAL(unsetenv_function, "unsetenv");
    return real(name);
}

int putenv(char* assignment)
{
    check_alone("putenv", assignment);
    REAL(putenv_function, "putenv");
    return real(assignment);
}

int clearenv(void)
{
    check_alone("clearenv", "");
    REAL(clearenv_function, "clearenv");
    return real();
}
