// Archive read speed (descrambling copy) and picture decoding speed.
#include "framework/resources/ImageLib.h"
#include "framework/resources/PakInterface.h"
#include "tools/PakWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace
{

// A scratch folder removed when the program ends.
struct ScratchFolder
{
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() /
               ("vorn-bench-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& BenchFolder()
{
    static const ScratchFolder folder;
    return folder.path;
}

PakInterface& BenchArchive()
{
    static PakInterface pak;
    static bool mounted = []
    {
        Vorn::Tools::PakWriter writer;
        writer.Add("big.bin", std::string(16 << 20, 'x'));
        std::string path = (BenchFolder() / "bench.pak").string();
        return writer.Write(path) && pak.AddPakFile(path);
    }();
    (void)mounted;
    return pak;
}

void ArchiveRead(benchmark::State& state)
{
    PakInterface& pak = BenchArchive();
    const auto chunk = static_cast<std::size_t>(state.range(0));
    std::string buffer(chunk, '\0');
    PakFileHandle* handle = pak.Open("big.bin", "rb");
    for (auto _ : state)
    {
        if (pak.Read(buffer.data(), 1, chunk, handle) < chunk)
            pak.Seek(handle, 0, SEEK_SET);
        benchmark::DoNotOptimize(buffer.data());
    }
    pak.Close(handle);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk));
}
BENCHMARK(ArchiveRead)->Arg(4 << 10)->Arg(1 << 20);

void PictureDecode(benchmark::State& state, const char* extension)
{
    std::string path = (BenchFolder() / (std::string("picture") + extension)).string();
    auto picture = ImageLib::Image::Create(1024, 768);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < picture->PixelCount(); ++i)
    {
        seed = seed * 1664525 + 1013904223;
        picture->GetBits()[i] = (i / 97 * 0x010203u) ^ (seed >> 28);
    }
    bool written = std::string(extension) == ".png" ? ImageLib::WritePng(path, *picture)
                                                    : ImageLib::WriteJpeg(path, *picture);
    if (!written)
        state.SkipWithError("cannot write the picture");
    auto relative = std::filesystem::current_path();
    std::filesystem::current_path(BenchFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLib::GetImage(std::string("picture") + extension, false));
    std::filesystem::current_path(relative);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_CAPTURE(PictureDecode, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureDecode, jpeg, ".jpg")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
