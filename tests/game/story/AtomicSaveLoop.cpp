// A helper process for ProfileKillTest: writes two profile files' bytes over one file in
// turn, through the same atomic write that ProfileManager::Save uses, and writes one byte
// to stdout after each write, until it is killed.
//
//   atomic_save_loop <target> <first bytes file> <second bytes file>
//
// Built without sanitizers so that starting and killing it stays cheap in every build.

#include "platform/system/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::string contents[2];
    for (int i = 0; i < 2; ++i)
    {
        std::ifstream in(argv[2 + i], std::ios::binary);
        contents[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (int turn = 0;; turn ^= 1)
        if (!Vorn::Platform::WriteFileAtomically(argv[1], contents[turn]) ||
            ::write(1, "s", 1) != 1)
            return 1;
}
