#include "platform/crash/SafeMemory.h"

#include <sys/uio.h>
#include <unistd.h>

namespace Vorn::Platform
{

bool SafeMemory::Read(uint64_t address, void* out, size_t size)
{
    iovec local = {out, size};
    iovec remote = {reinterpret_cast<void*>(uintptr_t(address)), size};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(size);
}

} // namespace Vorn::Platform
