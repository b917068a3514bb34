#pragma once

#include <memory>
#include <vector>

class MP_Frame_WRAP;
class MP_Manager;

// The frames of one particle type; its index in the manager is the type's texture id.
class MP_FrameList
{
public:
    explicit MP_FrameList(MP_Manager* manager);
    virtual ~MP_FrameList();

    MP_Frame_WRAP* AddFrame();
    // Null outside 0..count-1.
    MP_Frame_WRAP* GetFrame(int index) const;
    int GetFrameCount() const { return static_cast<int>(frames.size()); }
    MP_Manager* GetManager() const { return manager; }

    int atlasIndex = -1; // the library's atlas of the particle type

private:
    MP_Manager* manager;
    std::vector<std::unique_ptr<MP_Frame_WRAP>> frames;
};
