#include "platform/startup.h"

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

FontsAhead::FontsAhead()
{
    // The fontconfig that Qt's text depends on, already loaded with it: found rather than linked,
    // so the program needs no library that Qt does not. Without one, Qt draws no text through it.
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit"));
    if (init)
        m_reader = std::thread([init] { init(); });
    dlclose(library);
}

FontsAhead::~FontsAhead()
{
    wait();
}

void FontsAhead::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace platform
