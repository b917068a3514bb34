/*
 * Plays one sound in one of three ways chosen by two flags: as a loop, once on reading, or again
 * and again from Update. ReadXml sets the flags and starts the first two kinds at once; for the
 * third it draws a wait, which Update measures and draws anew after each play.
 */
#include "game/services/AmbientSound.h"

#include "framework/core/RandomGenerator.h"
#include "framework/core/Strings.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/services/XmlNode.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn
{

AmbientSound::AmbientSound(SoundPlayer& soundPlayer) : player(soundPlayer) {}

void AmbientSound::DrawNextWait()
{
    nextWait = minWait + RandomFloat(maxWait - minWait);
}

void AmbientSound::ReadXml(const XmlNode& node)
{
    path = LowerCaseCp1251(node.AttributeValue("path"));
    std::replace(path.begin(), path.end(), '/', '\\');
    looped = std::atoi(node.AttributeValue("looped").c_str()) != 0;
    playOnStart = std::atoi(node.AttributeValue("play_on_start").c_str()) != 0;
    // When both flags are set, looped wins and the sound starts as a loop.
    if (!looped && !playOnStart)
    {
        // A missing attribute keeps the member's value, 12 or 15 seconds' worth of timer on a
        // fresh object.
        if (const XmlAttribute* least = node.FindAttribute("min_wait"))
            minWait = static_cast<float>(std::atof(least->value.c_str()));
        if (const XmlAttribute* most = node.FindAttribute("max_wait"))
            maxWait = static_cast<float>(std::atof(most->value.c_str()));
        DrawNextWait();
    }
    else if (!looped)
        player.PlaySound(path, false);
    else if (!player.IsSoundPlaying(path))
        player.PlaySound(path, true);
}

void AmbientSound::Update()
{
    if (looped || playOnStart)
        return;
    timer += gUpdateStep;
    if (timer <= nextWait)
        return;
    player.PlaySound(path, false);
    timer = 0;
    DrawNextWait();
}

void AmbientSound::Play()
{
    if (!path.empty())
        player.PlaySound(path, looped);
}

void AmbientSound::Stop()
{
    player.StopSound(path);
}

} // namespace Vorn
