#pragma once

// Start-up made quicker and lighter.
//
// The font configuration read ahead of the first text. The first time Qt measures text, it waits
// for fontconfig to read its configuration files: about a third of all the work before the first
// frame, and none of it needs Qt. A FontsAhead made at the start of main has another processor
// read them while Qt connects to the window system, and wait() hands them over before the first
// text is measured. fontconfig keeps one configuration per process, so Qt then finds it read.
// Where the system draws text without fontconfig (Windows), it does nothing.

#include <thread>

namespace platform {

class FontsAhead {
public:
    FontsAhead();
    // Waits, if wait() has not.
    ~FontsAhead();
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;

    // Until the configuration is read. Call it before the first text is measured: a Qt that got
    // there first would read the configuration a second time itself.
    void wait();

private:
    std::thread m_reader;
};

// Gives the memory that the start-up used and has freed back to the system, where the allocator
// would keep it for later: call it once the first frame is out.
void returnFreedMemory();

} // namespace platform
