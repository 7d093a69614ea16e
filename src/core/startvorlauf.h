#pragma once
// Work of the start that needs neither the display nor the database, done on
// a thread of its own from the top of main, beside the connection to the
// display and the database open instead of after them:
// - fontconfig reads its whole configuration (dozens of XML files and the
//   font caches) the first time any text is measured;
// - the database driver is a plugin library that is opened, with SQLite
//   behind it, when the first connection is made.
#include <thread>

class TStartvorlauf
{
public:
    TStartvorlauf();
    ~TStartvorlauf();
    TStartvorlauf(const TStartvorlauf&) = delete;
    TStartvorlauf& operator=(const TStartvorlauf&) = delete;

    // Waits until that work is done; call before the first window.
    void abwarten();

private:
    std::thread m_faden;
};
