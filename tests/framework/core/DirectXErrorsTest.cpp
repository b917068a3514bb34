/*
 * Checks the lookup from DirectX result codes to names and its fallback for codes without one.
 */
#include "framework/core/DirectXErrors.h"

#include <gtest/gtest.h>

using namespace Vorn;

TEST(DirectXErrorsTest, NamesAndUnknownCodes)
{
    // A code without a name comes back as plain hexadecimal digits, with no prefix or padding, so
    // 0 gives "0".
    const struct
    {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x887600FFu, "DDERR_NOTFOUND"},
        {0x80004005u, "DSERR_GENERIC"},
        {0x80004003u, "80004003"},
        {0u, "0"},
        {0x88760005u, "DDERR_ALREADYINITIALIZED"},
        {0x887601C2u, "DDERR_SURFACELOST"},
        {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x8878000Au, "DSERR_ALLOCATED"},
        {0x88780096u, "DSERR_BUFFERLOST"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDirectXErrorName(static_cast<int32_t>(c.code)), c.name) << std::hex << c.code;
}
