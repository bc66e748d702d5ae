// The C++ runtime, which is linked into the DLL, sets some 70 KB aside for throwing when memory is exhausted. It
// expects to last as long as the process and never frees them, so a host that scans its plug-ins would lose them at
// every load.

namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

struct RuntimeCleaner {
    ~RuntimeCleaner() { __gnu_cxx::__freeres(); }
};

// Made before the other static objects, and so destroyed after them.
[[gnu::init_priority(101)]] RuntimeCleaner runtimeCleaner;

}  // namespace
