/*
 * Finds out whether the 3-D device can be used, and leaves the answer as a failure reason, a
 * warning and a flag for a new verdict. Run drives it: Init opens the device, looks for a stored
 * record and creates the textures, RunTests draws the scenes and compares them, and WriteCache
 * stores the outcome before Release lets the device go. Device errors travel as TestException up
 * to the nearest of Init, RunBlendTest and TestClipping, which turn them into the failure reason.
 * Fail returns false and Warn returns true, so a caller can return either directly: a failure
 * stops the sequence, a warning lets it go on.
 */
#include "framework/graphics/D3DTester.h"

#include "framework/core/Strings.h"
#include "framework/graphics/DisplayHost.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/ShutdownRequest.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>

namespace Vorn
{

namespace
{

using Platform::Blend3D;

constexpr const char* kRefusedCards = "vhwb.dat";
constexpr const char* kAllowedCards = "vhw.dat";
constexpr size_t kListLine = 4000 - 1; // a line buffer of 4000 characters
constexpr size_t kRecordText = 4096;
constexpr int32_t kFirstGoodDriverYear = 2002;

// Year of the file's last change in UTC, or 0 when the path is empty or no time is known. 0 lies
// below kFirstGoodDriverYear, so an unknown driver never passes for a recent one.
int32_t YearOfFile(const std::string& path)
{
    if (path.empty())
        return 0;
    const int64_t seconds = Platform::FileModifiedSeconds(path);
    if (seconds == 0)
        return 0;
    using namespace std::chrono;
    const year_month_day date{floor<days>(sys_seconds{std::chrono::seconds(seconds)})};
    return int32_t(date.year());
}

bool ReadText(Platform::RegistryStore& store, const std::string& key, const char* name,
              std::string& out)
{
    if (store.ReadString(key, name, out) != Platform::RegistryResult::Ok)
        return false;
    // At most 4095 characters are kept, which leaves one place of the 4096 for a terminator.
    if (out.size() >= kRecordText)
        out.resize(kRecordText - 1);
    return true;
}

} // namespace

// One scene: two images of one colour each are drawn over each other, each texel multiplied by its
// vertex colour, and the corner must come out as expected. A wrong colour ends the tests with the
// failure text, an uneven one just sets the warning.
struct D3DTester::BlendTest
{
    Blend3D blend;
    uint32_t first;
    uint32_t firstVertex;
    uint32_t second;
    uint32_t secondVertex;
    uint32_t expected;
    const char* failure;
    const char* warning;
};

D3DTester::D3DTester(Platform::Device3D* device3D, DisplayHost* owner)
    : device(device3D), host(owner)
{
}

D3DTester::~D3DTester()
{
    Release();
}

void D3DTester::SetVideoMemoryLimits(int32_t minimum, int32_t recommended)
{
    minVideoMemory = minimum;
    recommendedVideoMemory = recommended;
}

bool D3DTester::Fail(const std::string& text)
{
    failureReason = text;
    return false;
}

bool D3DTester::Warn(const std::string& text)
{
    // There is one slot: a later warning replaces an earlier one, such as the one Init sets for an
    // unsupported card.
    warning = text;
    return true;
}

void D3DTester::ThrowOnError(const char* step, Platform::Device3DResult result)
{
    if (Platform::Failed(result))
        throw TestException(std::string("DXError - ") + step + ": " +
                            Platform::Device3DResultName(result));
}

void D3DTester::Run(uint32_t window)
{
    // During demo playback no device is touched, and the verdict comes from the sync calls at the
    // end.
    if (!(host && host->IsPlayingDemo()))
    {
        needsWrite = false;
        abandoned = false;
        if (!Abandons() && Init(window))
        {
            // The result is not needed here, since a failed scene has already set failureReason.
            RunTests();
        }
        else if (!needsWrite && !abandoned)
        {
            // Reached when Init stopped before it set needsWrite: a stored verdict without a
            // failure, or a device that is missing or did not open. The verdict is new if the
            // record has no FailureReason value yet; an empty text counts as present.
            newVerdict = !RecordHasFailureReason();
            needsWrite = true;
        }
        // An unfinished test is no verdict: nothing is kept.
        if (abandoned)
            newVerdict = false;
        else if (needsWrite)
            WriteCache();
        // Has to follow WriteCache, because Release clears the registry pointer.
        Release();
    }
    if (host)
    {
        // The order of these three calls is the order of the values in the demo stream, so it has
        // to be the same for recording and playback.
        host->DemoSyncString(failureReason);
        host->DemoSyncString(warning);
        host->DemoSyncBool(newVerdict);
    }
}

bool D3DTester::Init(uint32_t window)
{
    try
    {
        Release();
        driverYear = 0;
        std::string appKey;
        registry = host ? host->TestRecordStore(appKey) : nullptr;
        // Without an application key there is no place for a record: the registry is dropped,
        // ReadCache finds nothing and WriteCache does nothing.
        key = appKey.empty() ? std::string() : appKey + "\\Test3D";
        if (key.empty())
            registry = nullptr;
        if (!device)
            return Fail("No 3-D device");
        // The renderer must exist to tell who it is.
        ThrowOnError("CreateDevice", device->Open(window, kTargetSize, kTargetSize));
        const Platform::Device3DInfo info = device->Info();
        // The identifier must be set before ReadCache, which compares it with the stored one.
        displayGuid = info.identifier;
        driverName = info.driverFile;
        cardDescription = info.description;
        // The platform reports no video memory: that check passes.
        if (ReadCache())
            return false;
        // From here on the outcome is written, even when a later step fails. ReadCache may have
        // loaded an old failure text, so both texts start empty again.
        needsWrite = true;
        failureReason.clear();
        warning.clear();
        // Has to come before IsCardSupported, which falls back on the driver's year.
        driverYear = YearOfFile(driverName);
        if (!IsCardSupported(cardDescription))
            Warn("Unsupported video card: " + cardDescription);
        // Without a graphics card the software path draws faster than a software renderer.
        if (!info.accelerated)
            return Fail("Not hardware accelerated: the renderer \"" + info.name +
                        "\" draws in software.");
        readBack.Create(kTargetSize, kTargetSize);
        Platform::TexelFormat format = Platform::TexelFormat::Argb8888;
        // DrawTile also goes by this flag when it writes texels, so it must match the format the
        // textures are created with.
        textures32 = (info.textureFormats & uint32_t(Platform::TexelFormat::Argb8888)) != 0;
        if (!textures32)
        {
            Warn("A8R8G8B8 texture format not supported.");
            if (!(info.textureFormats & uint32_t(Platform::TexelFormat::Argb4444)))
                return Fail("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
            format = Platform::TexelFormat::Argb4444;
        }
        const int32_t tile = D3DTestImage::kTile;
        texture1 = device->CreateTexture(tile, tile, format);
        if (!texture1)
            ThrowOnError("CreateSurface (TextureSurface1)",
                         Platform::Device3DResult::OutOfVideoMemory);
        texture2 = device->CreateTexture(tile, tile, format);
        if (!texture2)
            ThrowOnError("CreateSurface (TextureSurfacd2)",
                         Platform::Device3DResult::OutOfVideoMemory);
        return true;
    }
    catch (const TestException& e)
    {
        failureReason = e.what();
        return false;
    }
}

bool D3DTester::RunTests()
{
    // The numbers of the first scene: red with alpha 0x80 over blue leaves about half of each,
    // 0x7F007F. In the third, 0x80 times alpha 0x80 adds 0x40 to the 0x40 already there, giving
    // 0x80; the fourth takes its alpha from the vertex colour instead of the texture. With 4-bit
    // channels 0x40 is stored as 4 of 15, or 0x44, and the second scene gives 0x88: 8 off per
    // channel, a distance of 192, within the tolerance.
    static const BlendTest kTests[] = {
        {Blend3D::Normal, 0xFF0000FF, 0xFFFFFFFF, 0x80FF0000, 0xFFFFFFFF, 0x7F007F,
         "Alpha blend Not Supported", "Alpha blend test not uniform."},
        // (one, one): the device adds with source alpha, and the source here is opaque.
        {Blend3D::Additive, 0xFF404040, 0xFFFFFFFF, 0xFF404040, 0xFFFFFFFF, 0x808080,
         "Additive blend not supported.", "Additive blend test not uniform."},
        {Blend3D::Additive, 0xFF404040, 0xFFFFFFFF, 0x80808080, 0xFFFFFFFF, 0x808080,
         "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."},
        {Blend3D::Normal, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0x80FFFFFF, 0x7F007F,
         "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform."},
    };
    for (const BlendTest& test : kTests)
        if (Abandons() || !RunBlendTest(test))
            return false;
    return !Abandons() && TestClipping();
}

bool D3DTester::Abandons()
{
    // Once raised, the state holds until the next Run, and the failure reason is set just once.
    if (!abandoned && Platform::ShutdownRequest::Raised())
    {
        abandoned = true;
        Fail(kAbandoned);
    }
    return abandoned;
}

void D3DTester::BeginTestScene(Blend3D mode)
{
    ThrowOnError("", device->SetTarget(Platform::Target3D::Frame));
    ThrowOnError("Clear", device->Clear(0xFF000000));
    // DrawTile passes this mode to the device, so a scene must begin before anything is drawn.
    blend = mode;
}

bool D3DTester::RunBlendTest(const BlendTest& test)
{
    try
    {
        BeginTestScene(test.blend);
        D3DTestImage image = D3DTestImage::Tile();
        image.Fill(test.first);
        DrawTestImage(image, 0, 0, test.firstVertex);
        image.Fill(test.second);
        DrawTestImage(image, 0, 0, test.secondVertex);
        ReadBackSurface();
        bool uniform = true;
        // One pixel beyond the tolerance is enough to fail. The uniform check is stricter, as it
        // wants equal values, so small deviations between pixels end in a warning.
        if (readBack.CheckCorner(test.expected, uniform) > 0)
            return Fail(test.failure);
        if (!uniform)
            return Warn(test.warning);
        return true;
    }
    catch (const TestException& e)
    {
        return Fail(e.what());
    }
}

bool D3DTester::TestClipping()
{
    try
    {
        BeginTestScene(Blend3D::Normal);
        D3DTestImage image = D3DTestImage::Tile();
        image.FillStripes();
        // The offset is even, so the parity of the columns survives: target column 0 shows image
        // column 2, which is black as CheckStripes expects. Stripes one pixel wide reveal a shift
        // by a single column.
        DrawTestImage(image, -2, -2, 0xFFFFFFFF);
        ReadBackSurface();
        if (readBack.CheckStripes() > 0)
            return Warn("Clip problem detected.");
        return true;
    }
    catch (const TestException& e)
    {
        return Fail(e.what());
    }
}

void D3DTester::DrawTestImage(const D3DTestImage& image, int32_t x, int32_t y,
                              uint32_t vertexColour)
{
    for (int32_t ty = 0; ty < image.height; ty += D3DTestImage::kTile)
        for (int32_t tx = 0; tx < image.width; tx += D3DTestImage::kTile)
            DrawTile(image, tx, ty, x, y, vertexColour);
}

void D3DTester::DrawTile(const D3DTestImage& image, int32_t tx, int32_t ty, int32_t x, int32_t y,
                         uint32_t vertexColour)
{
    const int32_t tile = D3DTestImage::kTile;
    Platform::TexelLock lock;
    ThrowOnError("Lock Texture", device->LockTexture(texture1, lock));
    const int32_t w = std::min({tile, image.width - tx, lock.width});
    const int32_t h = std::min({tile, image.height - ty, lock.height});
    // A tile at the image's edge may not fill the texture. It is cleared first, or texels of the
    // previous upload would show in the rest.
    if (w < tile || h < tile)
        for (int32_t row = 0; row < lock.height; ++row)
            std::memset(lock.bits + ptrdiff_t(row) * lock.pitch, 0,
                        size_t(lock.width) * (textures32 ? 4 : 2));
    for (int32_t j = 0; j < h; ++j)
    {
        const uint32_t* from = &image.pixels[size_t(ty + j) * size_t(image.width) + size_t(tx)];
        uint8_t* row = lock.bits + ptrdiff_t(j) * lock.pitch;
        if (textures32)
        {
            std::memcpy(row, from, size_t(w) * 4);
            continue;
        }
        for (int32_t i = 0; i < w; ++i)
        {
            const uint32_t p = from[i];
            // Keeps the top four bits of each channel: 0x80FF0000 becomes 0x8F00.
            reinterpret_cast<uint16_t*>(row)[i] =
                uint16_t(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) |
                         ((p >> 4) & 0x000F));
        }
    }
    // The upload must be finished before the texture is drawn from.
    ThrowOnError("Texture Unlock", device->UnlockTexture(texture1));
    // A tile at 0 spans -0.5 to 63.5, so the whole coordinates 0 to 63 fall on texel centres:
    // coordinate 0 maps to 0.5 / 64. Without the shift each sample would lie on the border of two
    // texels.
    const float left = float(x + tx) - 0.5f;
    const float top = float(y + ty) - 0.5f;
    const float right = left + float(tile);
    const float bottom = top + float(tile);
    const Platform::Vertex3D strip[4] = {{left, top, vertexColour, 0, 0},
                                         {left, bottom, vertexColour, 0, 1},
                                         {right, top, vertexColour, 1, 0},
                                         {right, bottom, vertexColour, 1, 1}};
    // Two triangles that share the edge from corner 1 to corner 2.
    const int32_t indices[6] = {0, 1, 2, 1, 2, 3};
    ThrowOnError("DrawPrimitive",
                 device->DrawTriangles(texture1, false, blend, strip, 4, indices, 6));
}

void D3DTester::ReadBackSurface()
{
    Platform::PixelReadBack target;
    ThrowOnError("CopyPrimary Lock",
                 device->ReadPixels(0, 0, readBack.width, readBack.height, target));
    switch (target.bitCount)
    {
    case 32:
    case 16:
        readBack.CopyFrom(target);
        return;
    case 24:
        throw TestException("Can't test 24-bit mode.");
    default:
        throw TestException("Invalid Color Depth");
    }
}

// True just for a matching record without a failure, which spares the tests. A stored failure
// loads its texts but returns false, so the device is tested again, with newVerdict left false.
bool D3DTester::ReadCache()
{
    newVerdict = true;
    if (!registry)
        return false;
    uint32_t value = 0;
    std::vector<uint8_t> guid;
    std::string reason;
    std::string caution;
    if (registry->ReadDword(key, "Version", value) != Platform::RegistryResult::Ok ||
        value != kRecordVersion)
        return false;
    if (registry->ReadDword(key, "MinVidMemory", value) != Platform::RegistryResult::Ok ||
        value != uint32_t(minVideoMemory))
        return false;
    if (registry->ReadDword(key, "RecVidMemory", value) != Platform::RegistryResult::Ok ||
        value != uint32_t(recommendedVideoMemory))
        return false;
    // The sizes are compared first, so that memcmp cannot read past a shorter stored value.
    if (registry->ReadBinary(key, "DisplayGUID", guid) != Platform::RegistryResult::Ok ||
        guid.size() != displayGuid.size() ||
        std::memcmp(guid.data(), displayGuid.data(), guid.size()) != 0)
        return false;
    // Both texts go to locals first: a record that lacks one of them leaves the members untouched.
    if (!ReadText(*registry, key, "FailureReason", reason) ||
        !ReadText(*registry, key, "Warning", caution))
        return false;
    failureReason = reason;
    warning = caution;
    newVerdict = false;
    return failureReason.empty();
}

void D3DTester::WriteCache()
{
    if (!registry)
        return;
    registry->WriteDword(key, "Version", kRecordVersion);
    registry->WriteDword(key, "MinVidMemory", uint32_t(minVideoMemory));
    registry->WriteDword(key, "RecVidMemory", uint32_t(recommendedVideoMemory));
    registry->WriteBinary(key, "DisplayGUID",
                          std::vector<uint8_t>(displayGuid.begin(), displayGuid.end()));
    registry->WriteString(key, "FailureReason", failureReason);
    registry->WriteString(key, "Warning", warning);
    registry->WriteString(key, "VideoMemory", "not reported by the platform; not checked");
}

bool D3DTester::RecordHasFailureReason() const
{
    std::string text;
    return registry &&
           registry->ReadString(key, "FailureReason", text) == Platform::RegistryResult::Ok;
}

// Can be called repeatedly: Init starts with it, Run ends with it and the destructor calls it
// again. The textures go before the device that made them is closed.
void D3DTester::Release()
{
    if (device)
    {
        device->DestroyTexture(texture1);
        device->DestroyTexture(texture2);
        device->Close();
    }
    texture1 = nullptr;
    texture2 = nullptr;
    registry = nullptr;
}

std::optional<bool> D3DTester::CardListContains(const std::string& listFile,
                                                const std::string& description)
{
    const auto bytes = Platform::DataFileOpener::ReadNamed(listFile, Platform::PathSource::Data,
                                                           Platform::DataKind::CardList);
    if (!bytes)
        return std::nullopt;
    std::istringstream in(*bytes);
    std::string line;
    // A line longer than the buffer counts as several.
    while (std::getline(in, line))
        for (size_t at = 0; at < line.size(); at += kListLine)
        {
            const std::string name = TrimString(line.substr(at, kListLine));
            if (!name.empty() && FindNoCase(description.c_str(), name.c_str()) >= 0)
                return true;
        }
    return false;
}

// The refused list wins over everything. If the allowed list can be read, it decides alone, even
// against a recent driver; the year and the names in the description count just when it cannot.
bool D3DTester::IsCardSupported(const std::string& description) const
{
    if (CardListContains(kRefusedCards, description).value_or(false))
        return false;
    if (const auto allowed = CardListContains(kAllowedCards, description))
        return *allowed;
    // The space in the last name keeps words such as "compatible" from matching.
    return driverYear >= kFirstGoodDriverYear || FindNoCase(description.c_str(), "nvidia") >= 0 ||
           FindNoCase(description.c_str(), "radeon") >= 0 ||
           FindNoCase(description.c_str(), "ati ") >= 0;
}

} // namespace Vorn
