#pragma once

#include "framework/core/Vector3.h"
#include "platform/particles/ParticleLibrary.h"

#include <string>

class MP_Manager;

// One emitter of the particle library with its play state.
class MP_Emitter
{
public:
    static constexpr int kStopped = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kInterrupted = 2;

    MP_Emitter(Vorn::Platform::ParticleHandle handle, MP_Manager* manager);
    virtual ~MP_Emitter();
    MP_Emitter(const MP_Emitter&) = delete;
    MP_Emitter& operator=(const MP_Emitter&) = delete;

    int GetState() const { return state; }
    // 1 plays (a stopped emitter from its start), 2 lets the particles live out without new
    // ones, 0 stops (an interrupted emitter without stopping its particles).
    void SetState(int newState);
    void SetPosition(const Vorn::Vector3& position);
    // With restart the emitter starts again there; without it live particles move along.
    void Move(const Vorn::Vector3& position, bool restart);
    // Runs the emitter on (playing or interrupted only); stops it when it has finished.
    void Update(double time);
    // Draws every live particle into gParticleGraphics; answers how many.
    int Render();
    void Restart();
    // Becomes an independent copy of source that restarts on its first update.
    void CopyFrom(const MP_Emitter& source);
    // A frame list per particle type of every part (after the atlases are made).
    void BuildFrameLists();

    Vorn::Platform::ParticleHandle GetHandle() const { return handle; }
    const std::string& GetCacheFile() const { return cacheFile; }
    float GetZ() const { return z; }

private:
    Vorn::Platform::ParticleLibrary& Library() const;
    void RewindIfDue();
    // Magic_EmitterToInterval1 within the board's bound.
    void ToInterval1();
    void DeleteCacheFile();

    int state = kPlaying;
    MP_Manager* manager;
    Vorn::Platform::ParticleHandle handle;
    float z = 0;
    bool restartPending = true;
    std::string cacheFile;
};
