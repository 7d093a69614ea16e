#pragma once
// The first text the program measures makes fontconfig read its whole
// configuration (dozens of XML files and the font caches). Started on a thread
// of its own at the top of main, that reading runs beside the connection to
// the display and the database open instead of after them.
#include <thread>

class TSchriftenvorlauf
{
public:
    TSchriftenvorlauf();
    ~TSchriftenvorlauf();
    TSchriftenvorlauf(const TSchriftenvorlauf&) = delete;
    TSchriftenvorlauf& operator=(const TSchriftenvorlauf&) = delete;

    // Waits until the configuration is read; call before the first window.
    void abwarten();

private:
    std::thread m_faden;
};
