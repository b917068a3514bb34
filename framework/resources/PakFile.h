#pragma once

#include "framework/resources/PakFileHandle.h"
#include "framework/resources/PakInterfaceBase.h"

#include <cstddef>
#include <string>
#include <vector>

// The archive-aware file calls every loader uses. They reach the process's archive file system
// when one exists and otherwise work on ordinary files; files are opened for reading as bytes.

// The process's archive file system, or null.
PakInterfaceBase* GetSharedPakInterface();
// Makes the interface the process's one unless another holds the place already.
void PublishSharedPakInterface(PakInterfaceBase* pak);
// Empties the place when it holds this interface.
void WithdrawSharedPakInterface(PakInterfaceBase* pak);

// Wraps an open stream in a handle; null stays null.
PakFileHandle* WrapStream(std::FILE* stream);

PakFileHandle* PakOpen(const std::string& name);
// For names that come from data files: a file outside the archive must lie inside the data folder.
PakFileHandle* PakOpenData(const std::string& name);
// The index of the first name PakOpenData would open, or names.size() when it opens none.
std::size_t PakFirstOfData(const std::vector<std::string>& names);
int PakClose(PakFileHandle* handle);
int PakSeek(PakFileHandle* handle, long offset, int origin);
long PakTell(PakFileHandle* handle);
std::size_t PakRead(void* buffer, std::size_t elementSize, std::size_t count,
                    PakFileHandle* handle);
int PakAtEof(PakFileHandle* handle);
