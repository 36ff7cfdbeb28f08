// Preloaded into 32-bit wine where it runs under qemu's user-mode emulation (the kernel runs no
// 32-bit code), for two things that Debian 12's qemu does not do as a kernel does and wine needs:
// - mmap with MAP_FIXED_NOREPLACE: qemu takes the address as a hint only and maps elsewhere, so
//   wine cannot place its shared user data page; here the address is taken where it is free,
//   and refused (EEXIST) where it is not, as the kernel does;
// - the trap number of a fault: qemu gives -1 in the signal context, which wine's fault handler
//   reads to tell a page fault (so that a thread's stack grows past its guard page); here a
//   segmentation fault's is the page fault's.
// Nothing of this is the program's: the test's way of running the release file on such a kernel.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

static int range_free(void* start, size_t length)
{
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    for (uintptr_t at = (uintptr_t)start & ~(page - 1); at < (uintptr_t)start + length; at += page)
        if (msync((void*)at, page, MS_ASYNC) == 0 || errno != ENOMEM)
            return 0;
    return 1;
}

static void* fixed_noreplace(void* (*real)(void*, size_t, int, int, int, off64_t), void* addr, size_t length, int prot,
                             int flags, int fd, off64_t offset)
{
    if (!(flags & MAP_FIXED_NOREPLACE))
        return real(addr, length, prot, flags, fd, offset);
    flags &= ~MAP_FIXED_NOREPLACE;
    void* at = real(addr, length, prot, flags, fd, offset);
    if (at == MAP_FAILED || at == addr)
        return at;
    munmap(at, length);
    if (!range_free(addr, length)) {
        errno = EEXIST;
        return MAP_FAILED;
    }
    return real(addr, length, prot, flags | MAP_FIXED, fd, offset);
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off64_t offset)
{
    static void* (*real)(void*, size_t, int, int, int, off64_t);
    if (!real)
        real = dlsym(RTLD_NEXT, "mmap64");
    return fixed_noreplace(real, addr, length, prot, flags, fd, offset);
}

static void* mmap32(void* addr, size_t length, int prot, int flags, int fd, off64_t offset)
{
    static void* (*real)(void*, size_t, int, int, int, off_t);
    if (!real)
        real = dlsym(RTLD_NEXT, "mmap");
    return real(addr, length, prot, flags, fd, (off_t)offset);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset)
{
    return fixed_noreplace(mmap32, addr, length, prot, flags, fd, offset);
}

static struct sigaction handlers[65];

static void trampoline(int signal, siginfo_t* info, void* context)
{
    ucontext_t* uc = context;
    if ((int)uc->uc_mcontext.gregs[REG_TRAPNO] == -1)
        uc->uc_mcontext.gregs[REG_TRAPNO] = 14;  /* a page fault */
    if (handlers[signal].sa_flags & SA_SIGINFO)
        handlers[signal].sa_sigaction(signal, info, context);
    else if (handlers[signal].sa_handler != SIG_IGN && handlers[signal].sa_handler != SIG_DFL)
        handlers[signal].sa_handler(signal);
}

int sigaction(int signal, const struct sigaction* act, struct sigaction* old)
{
    static int (*real)(int, const struct sigaction*, struct sigaction*);
    if (!real)
        real = dlsym(RTLD_NEXT, "sigaction");
    if (signal != SIGSEGV && signal != SIGBUS)
        return real(signal, act, old);
    struct sigaction previous = handlers[signal];
    if (act && act->sa_handler != SIG_DFL && act->sa_handler != SIG_IGN) {
        struct sigaction ours = *act;
        ours.sa_flags |= SA_SIGINFO;
        ours.sa_sigaction = trampoline;
        if (real(signal, &ours, NULL) != 0)
            return -1;
        handlers[signal] = *act;
    } else if (act) {
        if (real(signal, act, NULL) != 0)
            return -1;
        handlers[signal] = *act;
    }
    if (old) {
        if (previous.sa_handler || previous.sa_flags)
            *old = previous;
        else
            real(signal, NULL, old);
    }
    return 0;
}
