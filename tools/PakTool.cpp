// vorn-pak: builds "main.pak" from a data folder, lists an archive or extracts it.
//
//   vorn-pak build <folder> [<archive>]     (archive defaults to main.pak)
//   vorn-pak list <archive>
//   vorn-pak extract <archive> <folder>

#include "tools/PakFolder.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

using Vorn::Tools::PakFolder;

namespace
{

int Usage()
{
    std::cerr << "usage: vorn-pak build <folder> [<archive>]\n"
                 "       vorn-pak list <archive>\n"
                 "       vorn-pak extract <archive> <folder>\n";
    return 2;
}

int Run(const std::vector<std::string>& args)
{
    if (args.size() >= 2 && args.size() <= 3 && args[0] == "build")
        return PakFolder::Pack(args[1], args.size() == 3 ? args[2] : "main.pak", std::cout) ? 0 : 1;
    if (args.size() == 2 && args[0] == "list")
    {
        if (PakFolder::List(args[1], std::cout))
            return 0;
        std::cerr << "vorn-pak: " << args[1] << " is not a readable archive\n";
        return 1;
    }
    if (args.size() == 3 && args[0] == "extract")
        return PakFolder::Extract(args[1], args[2], std::cerr) ? 0 : 1;
    return Usage();
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    }
    catch (const std::exception& error)
    {
        std::cerr << "vorn-pak: " << error.what() << "\n";
        return 1;
    }
}
