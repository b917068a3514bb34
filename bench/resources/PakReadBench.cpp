// Archive read speed (descrambling copy) and picture decoding speed; the JPEG loader
// beside libjpeg decoding the same bytes from memory straight into 0xAARRGGBB words, with
// a table of the ratio at the end (medians of the repetitions).
#include "bench/RatioTable.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/PakInterface.h"
#include "tools/PakWriter.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include <jpeglib.h>

namespace
{

// A scratch folder removed when the program ends.
struct ScratchFolder
{
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() /
               ("vorn-bench-" + std::to_string(std::random_device{}())))
    {
        // The random number in the name keeps runs that overlap from sharing, and later deleting,
        // one folder.
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        // With an error_code, remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& BenchFolder()
{
    // Created at the first call and removed during static destruction, after main has returned, so
    // the files stay available to all the benchmarks.
    static const ScratchFolder folder;
    return folder.path;
}

PakInterface& BenchArchive()
{
    static PakInterface pak;
    // The initialiser runs once, at the first call, so the 16 MiB archive (16 << 20 bytes) is
    // written and mounted outside the timed loops; later calls get the mounted archive back at
    // once.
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
        // A short read means the end of the entry, so the next pass starts from the beginning
        // again. With 1 MiB chunks, sixteen full reads use up the 16 MiB and the seventeenth
        // rewinds.
        if (pak.Read(buffer.data(), 1, chunk, handle) < chunk)
            pak.Seek(handle, 0, SEEK_SET);
        benchmark::DoNotOptimize(buffer.data());
    }
    pak.Close(handle);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk));
}
BENCHMARK(ArchiveRead)->Arg(4 << 10)->Arg(1 << 20);

// The bench picture in the format of the extension, written once.
std::string BenchPicture(const char* extension)
{
    const std::string path = (BenchFolder() / (std::string("picture") + extension)).string();
    // The library may call a benchmark function several times while it settles the iteration
    // count, and this check spares the encoding on the later calls.
    if (std::filesystem::exists(path))
        return path;
    auto picture = ImageLib::Image::Create(1024, 768);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < picture->PixelCount(); ++i)
    {
        // The 32-bit product wraps, which the generator relies on, and the fixed start value gives
        // the same picture in every run. The colour steps once per 97 pixels (0x010203 for pixels
        // 97 to 193), and the top four bits of seed disturb the lowest four bits of each pixel.
        seed = seed * 1664525 + 1013904223;
        picture->GetBits()[i] = (i / 97 * 0x010203u) ^ (seed >> 28);
    }
    const bool written = std::string(extension) == ".png" ? ImageLib::WritePng(path, *picture)
                                                          : ImageLib::WriteJpeg(path, *picture);
    // An empty string tells the caller that the picture could not be written.
    return written ? path : std::string();
}

void PictureDecode(benchmark::State& state, const char* extension)
{
    // After SkipWithError the timed loop below runs no iterations, and the function still goes on
    // to restore the working folder.
    if (BenchPicture(extension).empty())
        state.SkipWithError("cannot write the picture");
    // Holds the folder to return to. The picture is asked for by its bare name, so the process has
    // to stand in the bench folder during the loop.
    auto relative = std::filesystem::current_path();
    std::filesystem::current_path(BenchFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLib::GetImage(std::string("picture") + extension, false));
    std::filesystem::current_path(relative);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_CAPTURE(PictureDecode, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureDecode, jpeg, ".jpg")->Unit(benchmark::kMillisecond);

// libjpeg alone: the file's bytes already in memory, decoded straight into a new array of
// 0xAARRGGBB words.
void JpegDecodeAlone(benchmark::State& state)
{
    std::ifstream file(BenchPicture(".jpg"), std::ios::binary);
    // Read ahead of the loop, so that file access stays out of the decoding time.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        // The error manager has to be in place before jpeg_create_decompress, which already
        // reports its failures through it.
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        // Set between jpeg_read_header, which fills in a default, and jpeg_start_decompress, which
        // fixes the output format. A word 0xAARRGGBB lies in little-endian memory as the bytes B,
        // G, R, A.
        info.out_color_space =
            std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        jpeg_start_decompress(&info);
        // The array is left uninitialised because the loop below writes every row; clearing it
        // first would add to the measured time.
        auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(
            std::size_t{info.output_width} * info.output_height);
        while (info.output_scanline < info.output_height)
        {
            // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew
            // on each pass: row 2 of a picture 1024 wide starts at word 2048.
            JSAMPROW row[] = {reinterpret_cast<JSAMPROW>(
                pixels.get() + std::size_t{info.output_scanline} * info.output_width)};
            jpeg_read_scanlines(&info, row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(JpegDecodeAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vorn::Bench::RatioTable table("items_per_second");
    benchmark::RunSpecifiedBenchmarks(&table);
    // The two names must match the registered benchmarks exactly; BENCHMARK_CAPTURE joins the
    // function and the case name with a slash.
    table.Print("JPEG load through the loader against libjpeg decoding alone (pictures/s)",
                "loader", "libjpeg", {{"1024 x 768", "PictureDecode/jpeg", "JpegDecodeAlone"}}, 1);
    benchmark::Shutdown();
    return 0;
}
