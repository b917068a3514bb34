#pragma once

#include "framework/resources/Image.h"

#include <cstdint>
#include <memory>
#include <string>

// Picture files: TGA, JPEG, PNG, GIF and JPEG 2000 read through the archive-aware file calls;
// PNG and JPEG written to real files.
namespace ImageLib
{

// The colour (0xRRGGBB) of a picture made from an alpha picture alone.
extern std::uint32_t gAlphaColor;

// Reads the picture of a name with or without extension; with lookForAlpha an alpha picture
// "_name" or "name_" is merged in. Null when nothing loads.
std::unique_ptr<Image> GetImage(const std::string& name, bool lookForAlpha);

// Why no picture of the name (with or without extension) reads, for a line: "the file is
// empty", "the file is not a picture the game can read", or, when no file of it is found, why
// (see Platform::PathResolver::WhyNotFound). inFolder tells that the reason lies in a folder on
// the way, which every picture in it shares.
std::string WhyNotRead(const std::string& name, bool& inFolder);

bool WritePng(const std::string& path, const Image& picture);
bool WriteJpeg(const std::string& path, const Image& picture);

// Loads the JPEG 2000 codec library; without it JPEG 2000 pictures do not load.
bool LoadJ2kCodec();
void UnloadJ2kCodec();

std::unique_ptr<Image> ReadTga(const std::string& name);
std::unique_ptr<Image> ReadGif(const std::string& name);
std::unique_ptr<Image> ReadPng(const std::string& name);
std::unique_ptr<Image> ReadJpeg(const std::string& name);
std::unique_ptr<Image> ReadJ2k(const std::string& name);

} // namespace ImageLib
