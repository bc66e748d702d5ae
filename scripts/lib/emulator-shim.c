/* Preloaded into the emulated 32-bit Wine processes. It includes no header, so it needs no 32-bit C library. */
void* dlsym(void*, const char*);
int unsetenv(const char*);

#define RTLD_NEXT ((void*)-1)
enum { SIGILL = 4, SIGTRAP = 5, SIGFPE = 8, SIGSEGV = 11, SA_SIGINFO = 4 };
enum { SEGV_MAPERR = 1, SEGV_ACCERR = 2, FPE_INTDIV = 1, SI_KERNEL = 0x80 };
enum { kCodeWord = 2, kTrapWord = 17 }; /* Of si_code in siginfo_t, and of the trap number in ucontext_t. */
enum { kNoTrap = -1, kDivide = 0, kStep = 1, kBreakpoint = 3, kBadOpcode = 6, kProtection = 13, kPageFault = 14 };

typedef void (*Handler)(int, int*, int*);
struct Action {
    Handler handler;
    unsigned mask[32];
    int flags;
    void* restorer;
};

static Handler handlers[SIGSEGV + 1];

/* Keeps this 32-bit library away from 64-bit children. */
__attribute__((constructor)) static void hideFromChildren(void) {
    unsetenv("LD_PRELOAD");
}

static int trapOf(int signal, int code) {
    switch (signal) {
    case SIGSEGV: return code == SEGV_MAPERR || code == SEGV_ACCERR ? kPageFault : kProtection;
    case SIGFPE: return code == FPE_INTDIV ? kDivide : kNoTrap;
    case SIGTRAP: return code == SI_KERNEL ? kBreakpoint : kStep;
    default: return kBadOpcode;
    }
}

/* The emulator reports no trap number, so Wine would take every page fault for an illegal instruction. */
static void supplyTrap(int signal, int* info, int* context) {
    if (context[kTrapWord] == kNoTrap) context[kTrapWord] = trapOf(signal, info[kCodeWord]);
    handlers[signal](signal, info, context);
}

int sigaction(int signal, const struct Action* action, struct Action* old) {
    __typeof__(sigaction)* next = dlsym(RTLD_NEXT, "sigaction");
    const int isFault = signal == SIGILL || signal == SIGTRAP || signal == SIGFPE || signal == SIGSEGV;
    if (!isFault || !action || !(action->flags & SA_SIGINFO) || (unsigned)action->handler < 2 ||
        action->handler == supplyTrap)
        return next(signal, action, old);
    struct Action wrapped = *action;
    handlers[signal] = action->handler;
    wrapped.handler = supplyTrap;
    return next(signal, &wrapped, old);
}
