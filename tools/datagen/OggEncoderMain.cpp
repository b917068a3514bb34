// datagen-ogg: encodes WAV files of datagen as Ogg Vorbis.
//
//   datagen-ogg <list file>
//
// Each line of the list names a WAV file and the Ogg file to write, separated by a tab;
// each WAV file is removed once encoded.

#include "tools/datagen/OggEncoder.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: datagen-ogg <list file>\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    int failures = 0;
    for (std::string line; std::getline(list, line);)
    {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string wav = line.substr(0, tab), ogg = line.substr(tab + 1);
        int rate = 0;
        const auto samples = DataGen::OggEncoder::ReadWav(wav, rate);
        if (samples.empty() || !DataGen::OggEncoder::Write(ogg, samples, rate))
        {
            std::fprintf(stderr, "datagen-ogg: cannot encode %s\n", wav.c_str());
            ++failures;
            continue;
        }
        std::remove(wav.c_str());
    }
    return failures ? 1 : 0;
}
