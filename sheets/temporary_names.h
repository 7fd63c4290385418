// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files that a pending file makes while it is written, told to whoever must
// remove them if the program ends abruptly. The library itself handles no signal: the command
// line watches these names and removes them when a signal ends it; the window watches none.

#include <string>

namespace listoran::sheets {

class TemporaryNameWatch {
public:
    virtual ~TemporaryNameWatch() = default;
    // A name is created or dropped between hold() and release(), so that nothing that ends the
    // program can fall between the file's change and the watch's.
    virtual void hold() = 0;
    virtual void release() = 0;
    virtual void added(const std::string& path) = 0;
    virtual void removed(const std::string& path) = 0;
};

// Sets the one watch of the process (nullptr: none, the default). Set it before any file is
// written, from the thread that writes them.
void setTemporaryNameWatch(TemporaryNameWatch* watch);

// While one lives, the watch (if any) is held.
class TemporaryNameChange {
public:
    TemporaryNameChange();
    ~TemporaryNameChange();
    TemporaryNameChange(const TemporaryNameChange&) = delete;
    TemporaryNameChange& operator=(const TemporaryNameChange&) = delete;

    void added(const std::string& path);
    void removed(const std::string& path);

private:
    TemporaryNameWatch* m_watch;
};

}  // namespace listoran::sheets
